# tickerly_build_settings: the compile settings every target of the project
# shares. tickerly_core links it PUBLIC, so everything built on the core
# (the other layers, the simulator, the tests and the benchmarks) has them.
add_library(tickerly_build_settings INTERFACE)
target_compile_options(tickerly_build_settings INTERFACE
    -Wall -Wextra -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -pedantic)
target_compile_definitions(tickerly_build_settings INTERFACE
    TICKERLY_VERSION="${PROJECT_VERSION}" QT_NO_KEYWORDS QT_NO_CAST_TO_ASCII)

# The program's own code never turns a char* into a QString implicitly: each
# text says its encoding (QStringLiteral, QLatin1StringView, u"..."). Linked
# PRIVATE by every program library, so the tests and benchmarks, which spell
# ids and field names as plain literals, keep the implicit conversion.
add_library(tickerly_explicit_strings INTERFACE)
target_compile_definitions(tickerly_explicit_strings INTERFACE QT_NO_CAST_FROM_ASCII)

# Warnings as errors: ./test turns it on for its Debug build.
option(TICKERLY_WERROR "Treat compiler warnings as errors" OFF)
if(TICKERLY_WERROR)
    target_compile_options(tickerly_build_settings INTERFACE -Werror)
endif()
