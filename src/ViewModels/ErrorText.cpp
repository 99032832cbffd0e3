/*
 * Turns a stored exception into the words a form or message bar shows. Both text builders start
 * from errorText and then ask isRefusedWrite whether to add that nothing was stored or changed. A
 * null pointer gives empty text and counts as no refusal.
 */
#include "ViewModels/ErrorText.h"

#include "Database/Database.h"
#include "Platform/FailureWords.h"

namespace quillory {

QString errorText(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        // Rethrowing gives the catch clauses the concrete type; SQLiteError must come before
        // std::exception to keep its codes.
        std::rethrow_exception(error);
    } catch (const SQLiteError& e) {
        if (std::optional<QString> refused = FailureWords::refusedWrite(e.code())) return *refused;
        return FailureWords::libraryFailure(e.extendedCode())
            .value_or(errorText(static_cast<const std::exception&>(e)));
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool isRefusedWrite(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const SQLiteError& e) {
        return FailureWords::refusalReason(e.code()).has_value();
    } catch (...) {
        return false;
    }
}

QString storeFailureText(const std::exception_ptr& error) {
    const QString text = errorText(error);
    if (!isRefusedWrite(error)) return text;
    return text + QStringLiteral(" Nothing was stored; what you typed is still here.");
}

QString barFailureText(const QString& lead, const std::exception_ptr& error) {
    const QString text = errorText(error);
    // Lead "Rename failed" with text "Disk full" reads "Rename failed. Disk full"; an empty lead
    // adds no stray period.
    const QString said = lead.isEmpty() ? text : lead + QStringLiteral(". ") + text;
    if (!isRefusedWrite(error)) return said;
    return said + QStringLiteral(" Nothing was changed; try again once the library can be written.");
}

}  // namespace quillory
