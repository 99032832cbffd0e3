#pragma once

#include <QLineEdit>

#include <QList>
#include <QStackedWidget>
#include <optional>

#include "ViewModels/ErrorText.h"
#include "ViewModels/FieldWatch.h"
#include "ViewModels/RecordLists.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/RecordEdits.h"

class QScrollArea;
class QVBoxLayout;

namespace quillory {

class FullscreenImageHost;
class FullscreenImageOverlay;

// The frame of a record's dossier: a page of a header (a way back, "Edit") over a scrolling body the
// dossier fills with its hero and sections, and the edit form swapped in for the page while it is
// open.
class DossierFrame : public QStackedWidget {
    Q_OBJECT
  public:
    bool isEditing() const { return form_ != nullptr; }
    // The full-screen viewer while it is shown.
    FullscreenImageOverlay* overlay() const;
    // Swaps the page for the edit form (once).
    virtual void edit() = 0;
    // The window is being taken down around the dossier: what is stored from now on is not shown,
    // since laying out a new body would reach into widgets already gone.
    void goingAway() { goingAway_ = true; }

  Q_SIGNALS:
    // The header's way back.
    void closeRequested();

  protected:
    // `backText` names the way back; `editName` is the Edit button's object name.
    DossierFrame(const QString& backText, const QString& editName, QWidget* parent);

    // Fills the body anew (`fillBody`), keeping the scroll position.
    void rebuildBody();
    // The hero and the sections, into `body`; `bodyWidget()` is their parent.
    virtual void fillBody(QVBoxLayout* body) = 0;
    QWidget* bodyWidget() const { return body_; }
    FullscreenImageHost* viewer() const { return viewer_; }

    QWidget* form() const { return form_; }
    void showForm(QWidget* form);
    // Back to the page; the form goes.
    void closeForm();

  private:
    FullscreenImageHost* viewer_;
    QWidget* page_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* pageLayout_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* form_ = nullptr;
    bool goingAway_ = false;
};

// Where a dossier's record lives: the area's list it is followed in by id, the field announcing that
// list and the operation storing it.
template <class Area, class R>
struct DossierRoad {
    const QList<R>& (Area::*list)() const;
    typename Area::Field field;
    std::optional<R> (Area::*update)(const R&);
};

// A dossier of one record of `Area`, edited in `Form`. It follows the stored record by id. Save stores
// the fields the form changed (`RecordEdits`) onto the record as stored now and returns to the page once
// that is stored, else the form stays with the failure. Leaving the form any other way than Cancel
// stores its edits (`storeEdits`), failures going to the shell's bar.
//
// `Form` is built as `Form(record, onSave(edited), onCancel, parent)` and has `edited()`, `edits()`,
// `hasChanges()`, `markStored()` and `showError(text)`.
template <class Area, class R, class Form>
class RecordDossier : public DossierFrame {
  public:
    const R& record() const { return record_; }
    Form* editView() const { return static_cast<Form*>(form()); }

    void edit() override {
        if (form()) return;
        auto* opened = new Form(
            record_, [this](const R& edited) { save(edited); }, [this] { closeForm(); }, this);
        showForm(opened);
        // The writer types into the form at once.
        if (QWidget* first = firstTextField(opened, true)) {
            first->setFocus(Qt::OtherFocusReason);
            // What the field holds is a default to type over.
            if (auto* line = qobject_cast<QLineEdit*>(first)) line->selectAll();
        }
        editing(*opened);
    }

    // Stores the open form's edits, if any; false when that failed or something was not stored.
    bool storeEdits() {
        Form* open = editView();
        if (!open) return true;
        const std::optional<R> current = storedNow();
        // A record deleted meanwhile is not written back.
        if (!current) return true;
        if (open->hasChanges()) {
            if (!mayStoreOnLeaving()) return false;
            const std::optional<R> stored =
                (area_.*road_.update)(open->edits().diff(open->edited()).applyTo(*current));
            if (!stored) return false;
            open->markStored();
            record_ = *stored;
            rebuildBody();
        }
        return storedAllOnLeaving();
    }

  protected:
    RecordDossier(Area& area, DossierRoad<Area, R> road, R record, const QString& backText,
                  const QString& editName, QWidget* parent)
        : DossierFrame(backText, editName, parent), area_(area), road_(road), record_(std::move(record)) {
        new FieldWatch(
            area_, {road_.field},
            [this] {
                const std::optional<R> stored = storedNow();
                if (!stored || *stored == record_) return;
                record_ = *stored;
                rebuildBody();
            },
            this);
        connect(
            &area_, &Area::pendingSaveFlushRequested, this, [this] { storeEdits(); }, Qt::DirectConnection);
    }

    std::optional<R> storedNow() const {
        const R* stored = RecordLists::findFirst((area_.*road_.list)(), record_.id);
        return stored ? std::optional<R>(*stored) : std::nullopt;
    }

    // The form was just swapped in.
    virtual void editing(Form&) {}
    // Whether a Save with nothing changed still stores the record.
    virtual bool storesUnchanged() const { return false; }
    // Leaving: whether the form may be stored as it stands; when not, the writer was told why.
    virtual bool mayStoreOnLeaving() { return true; }
    // Leaving, after storing: false when something was left as stored (the writer was told).
    virtual bool storedAllOnLeaving() { return true; }

    Area& area_;

  private:
    void save(const R& edited) {
        const RecordDiff<R> diff = editView()->edits().diff(edited);
        if (!diff.isEmpty() || storesUnchanged()) {
            // The form shows its own failure; the shell's bar stays quiet.
            MessageBar::Scope scope;
            const std::optional<R> stored =
                (area_.*road_.update)(diff.applyTo(storedNow().value_or(record_)));
            if (!stored) {
                editView()->showError(storeFailureText(area_.error()));
                return;
            }
            record_ = *stored;
            rebuildBody();
        }
        closeForm();
    }

    DossierRoad<Area, R> road_;
    R record_;
};

}  // namespace quillory
