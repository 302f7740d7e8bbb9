/*
 * Hands the command line to run_headless and returns its status.
 */
#include "platform/headless/headless_host.h"

int main(int argc, char** argv) {
    return platform::headless::run_headless(argc, argv);
}
