/*
 * Builds the prefix column: a header with an import link and an action menu, above a stack that
 * holds the paste box, the stored-prefix list and the imported-prefix list. The owner picks the
 * visible page through showContent and drives the two busy panels through showGeneration and
 * showImporting. The column itself only passes clicks and menu actions on as signals, and a filter
 * on the paste box diverts very large pastes out through largePaste.
 */
#include "generator/PrefixColumnView.h"

#include "generator/BusyPanelView.h"
#include "generator/PrefixGeneration.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringListModel>
#include <QVBoxLayout>

namespace kelvarn {

namespace {

// Both lists are read-only and unselectable, and are laid out 20,000 rows at a time rather than in
// one pass.
QListView* prefixList(const QString& objectName, QAbstractItemModel* model, QWidget* parent) {
    auto* view = new QListView(parent);
    view->setObjectName(objectName);
    view->setModel(model);
    // Equal rows let the view place a million of them without asking for each one's size.
    view->setUniformItemSizes(true);
    view->setLayoutMode(QListView::Batched);
    view->setBatchSize(20000);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    return view;
}

QAction* menuAction(QMenu* menu, const QString& text, const QString& objectName) {
    QAction* action = menu->addAction(text);
    action->setObjectName(objectName);
    return action;
}

} // namespace

PrefixColumnView::PrefixColumnView(QAbstractItemModel* storedPrefixes, QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
    , m_pasteBox(new QPlainTextEdit(m_stack))
    , m_stored(prefixList(QStringLiteral("storedPrefixList"), storedPrefixes, m_stack))
    , m_imported(new QStringListModel(this))
    , m_importPanel(new BusyPanelView(QStringLiteral("importPanel"), m_stack))
    , m_generationPanel(new BusyPanelView(QStringLiteral("generationPanel"), m_stack)) {
    setObjectName(QStringLiteral("prefixColumn"));
    // Set here, not in the initializer list, because m_importedView is declared before m_imported
    // and would be initialised before its model exists.
    m_importedView = prefixList(QStringLiteral("importedPrefixList"), m_imported, m_stack);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* header = new QHBoxLayout;
    auto* import = new QPushButton(QStringLiteral("导入字典"), this);
    import->setObjectName(QStringLiteral("prefixImportDictionary"));
    import->setProperty("link", true);
    auto* menuButton = new QPushButton(QStringLiteral("操作"), this);
    menuButton->setObjectName(QStringLiteral("prefixMenuButton"));
    menuButton->setProperty("link", true);
    // The menu belongs to its button and pops up when the button is clicked.
    auto* menu = new QMenu(menuButton);
    menuButton->setMenu(menu);
    header->addWidget(import);
    header->addStretch();
    header->addWidget(menuButton);
    layout->addLayout(header);

    m_pasteBox->setObjectName(QStringLiteral("pasteBox"));
    m_pasteBox->setPlaceholderText(QStringLiteral("直接粘贴前缀，每行一个"));
    m_pasteBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pasteBox->installEventFilter(this);
    m_stack->addWidget(m_pasteBox);
    m_stack->addWidget(m_stored);
    m_stack->addWidget(m_importedView);
    layout->addWidget(m_stack, 1);

    m_importPanel->setTexts(QStringLiteral("正在导入文件..."), QStringLiteral("请稍候"));
    // The stop button sits on the generation panel and is enabled only while a run reports
    // generating.
    m_stop = m_generationPanel->addButton(QStringLiteral("停止"), QStringLiteral("stopGeneration"));

    connect(import, &QPushButton::clicked, this, &PrefixColumnView::importDictionaryClicked);
    connect(menuAction(menu, QStringLiteral("复制"), QStringLiteral("prefixCopy")),
            &QAction::triggered, this, &PrefixColumnView::copyRequested);
    connect(menuAction(menu, QStringLiteral("导出"), QStringLiteral("prefixExport")),
            &QAction::triggered, this, &PrefixColumnView::exportRequested);
    connect(menuAction(menu, QStringLiteral("清空"), QStringLiteral("prefixClear")),
            &QAction::triggered, this, &PrefixColumnView::clearRequested);
    connect(m_stop, &QPushButton::clicked, this, &PrefixColumnView::stopRequested);
}

bool PrefixColumnView::eventFilter(QObject* watched, QEvent* event) {
    // Only a paste shortcut in the paste box is examined; every other event goes to the base
    // filter.
    if (watched == m_pasteBox && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        const QString text = QGuiApplication::clipboard()->text();
        // This counts line breaks, so 100,000 newlines are enough to divert the paste; returning
        // true swallows the key, so the box never gets the text.
        if (text.count(u'\n') >= kLargePasteLines) {
            Q_EMIT largePaste(text);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PrefixColumnView::setImported(const QStringList& prefixes) {
    m_imported->setStringList(prefixes);
}

void PrefixColumnView::showContent(bool hasGenerated, bool hasImported) {
    m_stack->setCurrentWidget(hasGenerated  ? static_cast<QWidget*>(m_stored)
                              : hasImported ? static_cast<QWidget*>(m_importedView)
                                            : static_cast<QWidget*>(m_pasteBox));
}

// The run state is kept so that showImporting can hold the import panel back during a run.
void PrefixColumnView::showGeneration(const GenerationStatus& status) {
    m_generating = status.generating;
    m_generationPanel->setTexts(
        status.status.isEmpty() ? QStringLiteral("后台生成前缀中") : status.status, status.detail);
    m_stop->setEnabled(status.generating);
    m_generationPanel->cover(status.generating);
    // When a run starts, the import panel is hidden so the two panels never cover the column
    // together.
    if (status.generating)
        m_importPanel->cover(false);
}

void PrefixColumnView::showImporting(bool importing) {
    // An import reported during a run leaves its panel hidden; showing it afterwards takes another
    // call here.
    m_importPanel->cover(importing && !m_generating);
}

} // namespace kelvarn
