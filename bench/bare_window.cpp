#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    const QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("系统(&S)")->addAction("退出系统(&X)");
    window.resize(1200, 700);
    window.show();
    QApplication::processEvents();
    std::_Exit(0);
}
