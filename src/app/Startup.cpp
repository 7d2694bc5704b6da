/*
 * Brings the program up and takes it down again. RunProgram makes the application object, has
 * CreateForms fill the global window pointers, shows the navigator and stays in the event loop
 * until it ends. Whether start-up fails or the loop returns, DestroyForms runs before the
 * application object goes. The toolkit object from CreatePlatform has to exist before any of this,
 * since the windows are widgets.
 */
#include "Startup.h"

#include "LetterRegister.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"

#include "Application.h"
#include "Database.h"
#include "Dialogs.h"
#include "Exceptions.h"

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
    // Filled on the first call only; the null at the end closes the list, as argv requires.
    static char *arguments[] = {programName ? programName : fallback, nullptr};
    return std::make_unique<QApplication>(count, arguments);
}

namespace {

// When the constructor throws, the assignment never happens and the pointer keeps its null, so
// DestroyForms can run after a partial start-up.
template <typename T> void Create(T *&instance)
{
    instance = new T();
}

template <typename T> void Destroy(T *&instance)
{
    delete instance;
    // Back to null, so that a second Destroy deletes nothing.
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
    Register::Install();
    // The windows open their statements one after the other and read none of them: the register
    // is checked once, when the letter entry form opens it.
    const TDatabase::CheckOnce together;
    // DestroyForms mirrors this order; a window added here needs its line at the mirrored place
    // there.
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
        // Exception is caught ahead of its base std::exception because only it can name its kind,
        // for instance EDatabaseError.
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
