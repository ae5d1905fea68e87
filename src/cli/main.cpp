// tavio-cli as users run it: the front end with no seams.

#include "cli/front_end.h"

int main(int argc, char** argv) {
    return tavio::RunFrontEnd(argc, argv, {});
}
