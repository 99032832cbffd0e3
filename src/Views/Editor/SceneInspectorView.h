#pragma once

#include <QHash>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

#include "Models/Scene.h"
#include "ViewModels/SceneDetailsEdit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace quillory {

class EditorArea;
class FlowLayout;
class SceneCommentsView;

// The side panel of a scene's facts and comments beside its text. Typed fields are written 0.8 s
// after the last change (at once on Return, on close, on another scene and when the editor is asked to
// store its text); status and point of view at once. Only fields typed in since they were filled are
// written, over the stored scene, so a value changed elsewhere is never overwritten by an old one;
// fields not typed in follow the scene's new values.
class SceneInspectorView : public QWidget {
    Q_OBJECT

  public:
    SceneInspectorView(EditorArea& viewModel, Scene scene, QWidget* parent = nullptr);
    ~SceneInspectorView() override;

    const Scene& scene() const { return scene_; }
    // A new value of the scene the editor shows; another scene's panel stores its pending edits first.
    void setScene(Scene scene);
    // Where the comment rows find their passages: the text as the editor shows it.
    void setPlainTextSource(std::function<QString()> plainText);
    // The editor's text changed.
    void textEdited();
    // Opens the comment's note for writing (a comment just added).
    void editComment(qint64 commentId);

    // Stores the pending edits now (nothing when nothing was typed).
    void flush();
    // The countdown to the next save.
    QTimer& saveTimer() const { return *saveTimer_; }

    // The tag list of a comma-separated text (the full-width "，" and "、" count as commas): pieces trimmed
    // of spaces and tabs (not line breaks), empty ones dropped, order, case and repeats kept.
    static QStringList parsedTags(const QString& tagText);

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    enum class Copy { title, summary, purpose, conflict, notes, tags, storyDate, chapterNotes };
    static constexpr Copy kSceneCopies[] = {Copy::title, Copy::summary, Copy::purpose,  Copy::conflict,
                                            Copy::notes, Copy::tags,    Copy::storyDate};
    static QString seedText(Copy copy, const Scene& scene);

    QWidget* buildHeader();
    QWidget* buildFields();
    QLineEdit* lineField(Copy copy, const QString& objectName, const QString& placeholder);
    QPlainTextEdit* textEditor(Copy copy, const QString& objectName, int height);
    void seed();
    void followScene();
    void followChapter();
    void edited(Copy copy);
    void save();
    SceneDetailsEdit pendingEdit() const;
    void keepRefused();
    void setStatus(ContentStatus status);
    void setPOV(std::optional<qint64> characterId);
    void refreshHeader();
    void rebuildPOVMenu();
    void refreshChips();
    void refreshChapterSection();
    QString copyText(Copy copy) const;
    void setCopyText(Copy copy, const QString& text);
    bool copyMatches(Copy copy, const Scene& scene) const;

    EditorArea& viewModel_;
    Scene scene_;
    std::function<QString()> plainText_;
    // The copies typed in since they were filled or last stored.
    QSet<Copy> edited_;
    QHash<Copy, QWidget*> fields_;
    bool seeding_ = false;
    std::optional<qint64> pendingSceneId_;
    // The tags of the scene's chapter when last shown, stored beside its notes.
    QStringList chapterTags_;
    QTimer* saveTimer_;

    QLabel* words_;
    QLineEdit* title_;
    QComboBox* status_;
    QToolButton* pov_;
    QMenu* povMenu_;
    QPlainTextEdit* summary_;
    QPlainTextEdit* purpose_;
    QPlainTextEdit* conflict_;
    QLineEdit* storyDate_;
    QLineEdit* tags_;
    QWidget* chips_;
    FlowLayout* chipLayout_;
    QPlainTextEdit* notes_;
    SceneCommentsView* comments_;
    QWidget* chapterSection_;
    QLabel* chapterLabel_;
    QPlainTextEdit* chapterNotes_;
};

}  // namespace quillory
