// The bare Qt program that the program's start-up is measured against: one window shown. Built
// with BARE_WITH_FIELD, the window also holds one empty text field, which is enough to make Qt set
// up its fonts before the window is shown.

#include <QApplication>
#include <QWidget>
#ifdef BARE_WITH_FIELD
#include <QLineEdit>
#endif

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(u"Navigator"_s);
    window.setGeometry(120, 150, 979, 563);
#ifdef BARE_WITH_FIELD
    QLineEdit field(&window);
    field.setGeometry(8, 8, 200, 24);
#endif
    window.show();
    return app.exec();
}
