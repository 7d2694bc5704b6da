/*
 * Catches from EAbort down to a catch-all, so nothing a handler throws reaches the caller, which
 * sees only true or false; an empty handler yields true.
 */
#include "Dispatch.h"

#include "Dialogs.h"
#include "Exceptions.h"

#include <QString>

#include <exception>

bool Dispatch(const std::function<void()> &handler)
{
    if (!handler)
        return true;
    try {
        handler();
        return true;
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        ShowErrorBox(e.Message());
    } catch (const std::exception &e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
    return false;
}
