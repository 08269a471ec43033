// The baseline for the editor's start-up (startup_bench.py): an empty main
// window with a menu bar, nothing in it, of the size given.
//
// usage: mkc_startup_baseline WIDTH HEIGHT

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty window"));
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.resize(arguments.value(1).toInt(), arguments.value(2).toInt());
    window.show();
    return QApplication::exec();
}
