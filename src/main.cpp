/*
 * Program entry point: hands the command line to app::RunApplication and returns its result as the
 * exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv) {
    return app::RunApplication(argc, argv);
}
