// The executable: starts the program.
#include "core/Globals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitGlobals();
    return 0;
}
