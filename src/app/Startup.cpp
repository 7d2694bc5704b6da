#include "app/Startup.h"

#include "app/Unit1.h"
#include "charging/Unit2.h"
#include "charging/Unit3.h"
#include "discharging/Unit4.h"
#include "discharging/Unit7.h"
#include "reports/Unit5.h"
#include "reports/Unit6.h"
#include "reports/Unit9.h"
#include "search/Unit8.h"

#include "data/Database.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Exceptions.h"

#include <QApplication>
#include <QFileInfo>

#include <exception>
#include <memory>

std::unique_ptr<QApplication> CreatePlatform(int argc, char *argv[])
{
    char *programName = argc > 0 ? argv[0] : nullptr;
    // The toolkit keeps both for its lifetime.
    static int count = 1;
    static char fallback[] = "Dostava";
    static char *arguments[] = {programName ? programName : fallback, nullptr};
    return std::make_unique<QApplication>(count, arguments);
}

namespace {

template <typename T> void Create(T *&instance)
{
    instance = new T();
}

template <typename T> void Destroy(T *&instance)
{
    delete instance;
    instance = nullptr;
}

QString StartupErrorText(const QString &kind, const QString &message)
{
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("Exception %1 in module %2.\n%3").arg(kind, module, message);
}

} // namespace

void CreateForms()
{
    // The windows open their statements one after the other and read none of them: the register
    // is checked once, when the letter entry form opens it.
    const TDatabase::CheckOnce together;
    Create(frmNavigator);
    Create(frmUnos);
    Create(frmIzborUnosa);
    Create(frmRaz);
    Create(frmIzborStampa);
    Create(frmStampaDostava);
    Create(frmRazlog);
    Create(frmPretraga);
    Create(frmKnjigaZadRaz);
}

void DestroyForms()
{
    Destroy(frmKnjigaZadRaz);
    Destroy(frmPretraga);
    Destroy(frmRazlog);
    Destroy(frmStampaDostava);
    Destroy(frmIzborStampa);
    Destroy(frmRaz);
    Destroy(frmIzborUnosa);
    Destroy(frmUnos);
    Destroy(frmNavigator);
}

int RunProgram()
{
    auto application = std::make_unique<TApplication>();
    try {
        CreateForms();
    } catch (const Exception &e) {
        ShowApplicationError(StartupErrorText(e.ClassName(), e.Message()));
        DestroyForms();
        return 1;
    } catch (const std::exception &e) {
        ShowApplicationError(
            StartupErrorText(QStringLiteral("Exception"), QString::fromUtf8(e.what())));
        DestroyForms();
        return 1;
    }
    frmNavigator->Show();
    const int code = application->Run();
    DestroyForms();
    return code;
}
