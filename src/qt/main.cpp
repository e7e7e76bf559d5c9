#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel l(QStringLiteral("Kestrin for Windows"));
    l.show();
    return app.exec();
}
