// The bare Qt program that the program's start-up is measured against: one window shown.

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(u"Navigator"_s);
    window.setGeometry(120, 150, 979, 563);
    window.show();
    return app.exec();
}
