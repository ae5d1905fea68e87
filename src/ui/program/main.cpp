// tavio: the program's window.

#include "ui/tavio_app.h"

int main(int argc, char** argv) {
    tavio::CTavioApp app;
    return app.InitInstance(argc, argv);
}
