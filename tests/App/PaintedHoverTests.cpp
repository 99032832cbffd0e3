/*
 * Builds each kind of painted card or row too narrow for a long name and checks that the cut text
 * can be read in full on hover. A table of builders fills a fresh page for every pairing of kind
 * and name; the page is then shown, its events are processed, and paintedTextProblems inspects it.
 * A running tally of elided texts shows that the inspection really met a cut name.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "Models/SceneVersion.h"
#include "Models/WorldItem.h"
#include "Support/FitCheck.h"
#include "Support/LongNames.h"
#include "Views/AI/AIAssistantView.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/Decor.h"
#include "Views/Revisions/VersionHistoryView.h"
#include "Views/Shell/SidebarNavButton.h"
#include "Views/World/WorldLoreView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// One kind of painted card or row, built narrow inside `page` around `name`. The returned object keeps
// alive what the card reads from.
struct CardKind {
    const char* what;
    // Whatever it makes has to be a child of the page, which deletes it. The result is for data
    // outside that tree and is empty when there is none.
    std::function<std::shared_ptr<void>(QWidget* page, const QString& name)> build;
};

// A list of one row painted by `delegate`, `width` wide.
QListView* listOf(QWidget* page, QStandardItemModel* model, QAbstractItemDelegate* delegate, int width) {
    // The view takes ownership of neither the model nor the delegate, so callers give both the
    // page as parent.
    auto* list = new QListView(page);
    list->setModel(model);
    list->setItemDelegate(delegate);
    list->setGeometry(0, 0, width, 200);
    list->show();
    return list;
}

const CardKind kCardKinds[] = {
    {"lore card",
     [](QWidget* page, const QString& name) {
         // Shared between the caller and the card's lambda, which hands out a raw pointer to it
         // whenever the card asks.
         auto item = std::make_shared<WorldItem>();
         item->name = name;
         item->definition = name + u' ' + name;
         auto* model = new QStandardItemModel(page);
         auto* row = new QStandardItem(name);
         // The same 1 is passed to setDelegate below; that match is what gets this row painted by
         // the lore card.
         row->setData(1, CardGrid::KindRole);
         row->setData(name, CardGrid::KeyRole);
         model->appendRow(row);
         auto* grid = new CardGrid(page);
         auto* card = new WorldItemCard([item](const QModelIndex&) { return item.get(); }, grid);
         grid->setDelegate(1, card);
         grid->setCardWidths(180, 200);
         grid->setModel(model);
         grid->setGeometry(0, 0, 240, 300);
         grid->show();
         return std::shared_ptr<void>(item);
     }},
    {"card grid section header",
     [](QWidget* page, const QString& name) {
         auto* model = new QStandardItemModel(page);
         auto* row = new QStandardItem(name);
         row->setData(CardGrid::headerKind, CardGrid::KindRole);
         row->setData(name, CardGrid::KeyRole);
         model->appendRow(row);
         auto* grid = new CardGrid(page);
         grid->setModel(model);
         grid->setGeometry(0, 0, 200, 200);
         grid->show();
         return std::shared_ptr<void>();
     }},
    {"version row",
     [](QWidget* page, const QString& name) {
         // A local is enough, as QVariant::fromValue stores a copy in the row.
         SceneVersion version;
         version.label = name;
         version.isManualSnapshot = true;
         auto* model = new QStandardItemModel(page);
         auto* row = new QStandardItem;
         row->setData(QVariant::fromValue(version), VersionRowView::VersionRole);
         model->appendRow(row);
         listOf(page, model, new VersionRowView([] { return QDateTime::currentDateTime(); }, page), 220);
         return std::shared_ptr<void>();
     }},
    {"sidebar item",
     [](QWidget* page, const QString& name) {
         auto* button = new SidebarNavButton(QStringLiteral("book.pages"), name, page);
         button->setGeometry(0, 0, 160, 32);
         button->show();
         return std::shared_ptr<void>();
     }},
    {"assistant mode tile",
     [](QWidget* page, const QString& name) {
         auto* tile = new ModeButton(AIMode::polish, QStringLiteral("sparkles"), name, name, page);
         // The height is the tile's own wish but the width is forced, so the name has to give way
         // sideways.
         tile->setGeometry(0, 0, 200, tile->sizeHint().height());
         tile->show();
         return std::shared_ptr<void>();
     }},
    {"segment",
     [](QWidget* page, const QString& name) {
         auto* control = new Decor::SegmentedControl(page);
         // A short neighbour, so the long name has to share the 200 pixels.
         control->addSegment(QStringLiteral("All"), QStringLiteral("all"));
         control->addSegment(name, QStringLiteral("named"));
         control->setGeometry(0, 0, 200, control->sizeHint().height());
         control->show();
         return std::shared_ptr<void>();
     }},
};

}  // namespace

// Every kind of painted card and row given a name longer than its room cuts it short and shows it
// whole on hover where it is drawn; none is cut where it would fit.
TEST(PaintedHover, EveryCardAndRowShowsACutNameWholeOnHover) {
    for (const CardKind& kind : kCardKinds) {
        for (const QString& name : longNames()) {
            QWidget page;
            // Larger than any of the cards, which are 160 to 240 wide, so it is the card's own
            // width that cuts the name.
            page.resize(400, 320);
            const std::shared_ptr<void> keep = kind.build(&page, name);
            page.show();
            QCoreApplication::processEvents();
            // The tally keeps growing across kinds and names, so it is read before the inspection
            // and compared after it. Without a rise, an empty list of problems could simply mean
            // that the name had fitted.
            const int elidedBefore = paintedTally().elided;
            const QStringList problems = paintedTextProblems(&page);
            EXPECT_GT(paintedTally().elided, elidedBefore)
                << kind.what << ": nothing was cut short of " << name.toStdString();
            EXPECT_TRUE(problems.isEmpty()) << kind.what << ":\n" << problems.join(u'\n').toStdString();
        }
    }
}
