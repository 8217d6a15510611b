// The generator page and the dictionaries of the settings page.
#include "ShellAccess.h"
#include "Tour.h"

#include "generator/DictionarySettingsView.h"
#include "generator/GeneratorScreen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace kelvarn::tour {

namespace {

// For example, numbered("w", 3) gives w0, w1, w2.
QStringList numbered(const QString& stem, int count) {
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(stem + QString::number(i));
    return words;
}

// Sets the whole text at once instead of typing it key by key.
void fill(Tour& tour, const QString& box, const QString& text) {
    tour.require<QPlainTextEdit>(box)->setPlainText(text);
}

void tick(Tour& tour, const QString& name) {
    auto* box = tour.require<QCheckBox>(name);
    // Clicks 8 pixels from the left edge, halfway down, so the click lands near the check box's
    // indicator rather than the middle of its label.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

GeneratorScreen* generator(Tour& tour) {
    // Looks the generator screen up by object name; the first step calls it only to make sure the
    // screen is there.
    return tour.require<GeneratorScreen>(QStringLiteral("generatorScreen"));
}

const StepRegistration steps{
    {QStringLiteral("30-generator.png"),
     [](Tour& tour) {
         openShellPage(tour, 0);
         generator(tour);
         fill(tour, QStringLiteral("leftWordsBox"), QStringLiteral("ai\ncloud\ndata\nshop"));
         fill(tour, QStringLiteral("rightWordsBox"), QStringLiteral("hub\nlab\ngo"));
         fill(tour, QStringLiteral("pasteBox"), QStringLiteral("aihub\naigo\ncloudlab"));
         // Suffix check boxes are found by the name "suffix_" followed by the suffix.
         tick(tour, QStringLiteral("suffix_.com"));
         tick(tour, QStringLiteral("suffix_.net"));
         tick(tour, QStringLiteral("suffix_.cn"));
         tour.settle(300);
     }},
    {QStringLiteral("31-generator-generating.png"),
     [](Tour& tour) {
         // 3000 left words by 3000 right words make 9,000,000 pairs, so the run is still going
         // when the screenshot is taken.
         fill(tour, QStringLiteral("leftWordsBox"),
              numbered(QStringLiteral("w"), 3000).join(u'\n'));
         fill(tour, QStringLiteral("rightWordsBox"),
              numbered(QStringLiteral("x"), 3000).join(u'\n'));
         tour.click(QStringLiteral("startGeneration"));
         GeneratorScreen* screen = generator(tour);
         // Waits until at least 30000 results have been counted, with 60000 as the third argument
         // where the other waits pass none.
         tour.waitUntil([&] { return screen->generationStatus().count >= 30000; },
                        QStringLiteral("three batches stored"), 60000);
         tour.settle(100);
     }},
    {QStringLiteral("32-generator-dictionary-menu.png"),
     [](Tour& tour) {
         GeneratorScreen* screen = generator(tour);
         tour.click(QStringLiteral("stopGeneration"));
         // The run is stopped and waited on before the word boxes are refilled, so the menu
         // screenshot shows an idle screen.
         tour.waitUntil([&] { return !screen->generationStatus().generating; },
                        QStringLiteral("the run stopped"), 60000);
         // The small word lists from the first step come back for the menu picture.
         fill(tour, QStringLiteral("leftWordsBox"), QStringLiteral("ai\ncloud\ndata\nshop"));
         fill(tour, QStringLiteral("rightWordsBox"), QStringLiteral("hub\nlab\ngo"));
         auto* picker = tour.require<QPushButton>(QStringLiteral("dictionaryPicker"));
         // The picker is enabled only once it can be used, which here means the dictionaries have
         // loaded.
         tour.waitUntil([&] { return picker->isEnabled(); }, QStringLiteral("the dictionaries"));
         // The offscreen display is smaller than the window, so popups are placed by hand
         // where they open on a real display: the menu under the picker, the group beside it.
         QMenu* menu = picker->menu();
         // Global position of the picker's bottom-left corner, where the menu opens.
         const QPoint under = picker->mapToGlobal(QPoint(0, picker->height()));
         menu->popup(under);
         // Moved after popup() so the position is kept, whatever popup() did to fit the menu on
         // the screen.
         menu->move(under);
         tour.settle(200);
         // The submenu is opened only when the first entry has one; it opens a menu width to the
         // right of the menu's top edge, with the first entry highlighted.
         if (!menu->actions().isEmpty() && menu->actions().constFirst()->menu()) {
             QMenu* group = menu->actions().constFirst()->menu();
             menu->setActiveAction(menu->actions().constFirst());
             const QPoint beside = under + QPoint(menu->width(), 0);
             group->popup(beside);
             group->move(beside);
         }
         tour.settle(300);
     }},
    {QStringLiteral("60-dictionaries.png"),
     [](Tour& tour) {
         // Menus left open by the previous step are closed so they do not cover the settings page.
         for (QMenu* menu : tour.window().findChildren<QMenu*>())
             menu->close();
         // Unchecked cast: the Dictionary sub-page is assumed to be a DictionarySettingsView.
         auto* page = static_cast<DictionarySettingsView*>(
             openSettingsPage(tour, QStringLiteral("Dictionary")));
         // The short settle first lets a reload start, so the wait below does not pass on a
         // loading flag that has not yet been set.
         const auto loaded = [&] {
             tour.settle(50);
             tour.waitUntil([&] { return !page->isLoading(); }, QStringLiteral("the dictionaries"));
         };
         loaded();
         // A group and a dictionary of the user's own, beside the built-in ones.
         tour.click(QStringLiteral("addGroup"));
         tour.require<QLineEdit>(QStringLiteral("groupName"))->setText(QStringLiteral("我的字典"));
         tour.click(QStringLiteral("groupSave"));
         tour.waitUntil([&] { return !tour.find(QStringLiteral("groupDialog")); },
                        QStringLiteral("the group saved"));
         loaded();
         auto* groups = tour.require<QListWidget>(QStringLiteral("groupList"));
         // Selects the row whose label shows the new group's name, so the dictionary added next
         // goes into it; if several rows match, the last one wins, and with none the selection
         // stays as it was.
         for (int row = 0; row < groups->count(); ++row) {
             auto* name = groups->itemWidget(groups->item(row))
                              ->findChild<QLabel*>(QStringLiteral("groupEntryName"));
             if (name && name->text() == QStringLiteral("我的字典"))
                 groups->setCurrentRow(row);
         }
         tour.click(QStringLiteral("addDictionary"));
         tour.require<QLineEdit>(QStringLiteral("dictionaryName"))
             ->setText(QStringLiteral("热门词"));
         tour.require<QPlainTextEdit>(QStringLiteral("dictionaryContent"))
             ->setPlainText(QStringLiteral("ai\ncloud\ndata\nshop\npay\ngame\nhome\ntech"));
         tour.click(QStringLiteral("dictionarySave"));
         tour.waitUntil([&] { return !tour.find(QStringLiteral("dictionaryDialog")); },
                        QStringLiteral("the dictionary saved"));
         loaded();
         tour.settle(300);
     }},
    {QStringLiteral("61-dictionary-dialog.png"),
     [](Tour& tour) {
         auto* list = tour.require<QListWidget>(QStringLiteral("dictionaryList"));
         QPushButton* edit = nullptr;
         // Takes the last edit button that findChildren returns.
         for (QPushButton* button : list->findChildren<QPushButton*>()) {
             if (button->objectName().startsWith(QStringLiteral("editDictionary_")))
                 edit = button;
         }
         if (!edit)
             throw TourFailure(QStringLiteral("no dictionary to edit"));
         tour.click(edit->objectName());
         auto* save = tour.require<QPushButton>(QStringLiteral("dictionarySave"));
         // The save button is taken as enabled only once the dictionary's words have loaded into
         // the dialog, so the screenshot shows them.
         tour.waitUntil([&] { return save->isEnabled(); }, QStringLiteral("the words loaded"));
         tour.settle(300);
     }},
};

} // namespace

} // namespace kelvarn::tour
