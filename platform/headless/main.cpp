#include "platform/headless/headless_runner.h"

int main(int argc, char** argv) {
    return platform::headless::run_headless(argc, argv);
}
