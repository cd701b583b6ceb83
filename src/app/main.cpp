#include "app/CommandLine.h"
#include "platform/AllocatorArenas.h"

int main(int argc, char* argv[]) {
    LimitAllocatorArenas();
    return RunTickerly(argc, argv);
}
