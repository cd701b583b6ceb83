// Which platform the windows ask for in which session: xcb under Wayland
// when XWayland is there, unless the user chose one.
#include "platform/DesktopSession.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {
// Sets (or, for a null value, clears) the variables for one case and puts
// them back afterwards.
class ScopedVariables {
public:
    // The old value and whether the variable was set are both saved, so the destructor can tell an
    // unset variable apart from one set to an empty value.
    ScopedVariables(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            FSaved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    // Variables the case cleared or changed go back to exactly how they were, so one case's
    // settings cannot leak into the next row or the next test.
    ~ScopedVariables() {
        for (const Saved& s : FSaved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> FSaved;
};

TEST(DesktopSession, XcbIsAskedForUnderWaylandOnlyWhenXWaylandIsThereAndNothingWasChosen) {
    // Columns: the four variables (null means unset), the expected WaylandSession answer, and the
    // QT_QPA_PLATFORM expected after PreferXcbUnderWayland; rows expect "Wayland" in any case,
    // WAYLAND_DISPLAY alone to count, a chosen platform to be kept and no DISPLAY to leave it
    // unset.
    const struct {
        const char* sessionType;
        const char* waylandDisplay;
        const char* display;
        const char* platform;
        bool wayland;
        const char* platformAfter;
    } cases[] = {
        {"wayland", nullptr, ":0", nullptr, true, "xcb"},
        {"Wayland", nullptr, ":0", nullptr, true, "xcb"},
        {nullptr, "wayland-0", ":1", nullptr, true, "xcb"},
        {"wayland", nullptr, ":0", "wayland", true, "wayland"},
        {"wayland", nullptr, nullptr, nullptr, true, nullptr},
        {"x11", nullptr, ":0", nullptr, false, nullptr},
        {nullptr, nullptr, ":0", "offscreen", false, "offscreen"},
    };
    for (const auto& c : cases) {
        ScopedVariables env{{"XDG_SESSION_TYPE", c.sessionType},
                            {"WAYLAND_DISPLAY", c.waylandDisplay},
                            {"DISPLAY", c.display},
                            {"QT_QPA_PLATFORM", c.platform}};
        EXPECT_EQ(WaylandSession(), c.wayland) << c.sessionType << " " << c.waylandDisplay;
        PreferXcbUnderWayland();
        // QByteArray(nullptr) is empty and qgetenv of an unset variable is empty too, so a null
        // platformAfter expects the variable unset or empty.
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.platformAfter))
            << c.sessionType << " " << c.display << " " << c.platform;
    }
}
} // namespace
