/*
 * Fills a list with one row per completion, in the order given, and reports which one was taken
 * once the dialog is accepted. A key works the same wherever focus is: keyPressEvent and the event
 * filter on the list and the buttons both pass it to actOnKey, which looks it up in the KeyMap.
 * chosen() uses the list's current row as an index into m_completions. That holds because rows are
 * added in the same order as the completions and are never reordered here.
 */
#include "board/RecallDialog.h"

#include "board/BoardTexts.h"
#include "platform/Fonts.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace board {

namespace {

// "14:02  주문 80  (S)불고기 정식 1, 비빔밥 1"
QString rowText(const RecentCompletion& completion) {
    // For a stamp laid out as a date, one separator and then "HH:MM:SS", mid(11, 5) gives "HH:MM".
    // A shorter stamp gives a shorter or empty time rather than an error.
    const QString time = completion.journal.at.mid(11, 5);
    QString text = time + u"   주문 " + completion.orderNo;
    if (!completion.items.isEmpty())
        text += u"   " + completion.items;
    return text;
}

} // namespace

RecallDialog::RecallDialog(QList<RecentCompletion> completions, const KeyMap& keys, QWidget* parent)
    : QDialog(parent)
    , m_completions(std::move(completions))
    , m_keys(keys)
    , m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("RecallDialog"));
    setWindowTitle(texts::recallTitle.toString());
    setFixedSize(640, 420);
    auto* title = new QLabel(texts::recallTitle.toString(), this);
    title->setFont(platform::pixelFont(QStringLiteral("맑은 고딕"), 24, true));
    m_list->setObjectName(QStringLiteral("RecallList"));
    m_list->setFont(platform::pixelFont(QStringLiteral("맑은 고딕"), 18, true));
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 6px; }"
                                         "QListWidget::item:selected { background: #00c8ff;"
                                         " color: black; }"));
    // Row i of the list is completion i, which is the rule chosen() depends on.
    for (const RecentCompletion& completion : std::as_const(m_completions))
        m_list->addItem(rowText(completion));
    // The first row starts selected, so accepting at once takes the first completion.
    m_list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* recall =
        buttons->addButton(texts::recallTitle.toString(), QDialogButtonBox::AcceptRole);
    recall->setObjectName(QStringLiteral("btnRecall"));
    buttons->addButton(QStringLiteral("닫기"), QDialogButtonBox::RejectRole);
    for (QAbstractButton* button : buttons->buttons()) {
        button->setFont(platform::pixelFont(QStringLiteral("맑은 고딕"), 18, true));
        button->setMinimumHeight(44);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Double-clicking a row accepts the dialog, and chosen() then reads whatever row is current.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // The filters let mapped keys act before the list or a button handles them.
    m_list->installEventFilter(this);
    for (QAbstractButton* button : buttons->buttons())
        button->installEventFilter(this);
    m_list->setFocus();
}

const RecentCompletion* RecallDialog::chosen() const {
    const int row = m_list->currentRow();
    // result() is checked because a row stays current even after the dialog is rejected or closed;
    // in that case the answer is null. A negative row, meaning nothing is current, also gives
    // null.
    if (result() != QDialog::Accepted || row < 0 || row >= m_completions.size())
        return nullptr;
    return &m_completions.at(row);
}

void RecallDialog::keyPressEvent(QKeyEvent* event) {
    if (actOnKey(*event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

bool RecallDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && actOnKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool RecallDialog::actOnKey(const QKeyEvent& event) {
    const std::optional<KeyAction> action = m_keys.actionFor(event.keyCombination());
    if (!action)
        return false;
    // Moves are clamped to the ends of the list. With 3 rows, LineDown on row 2 gives min(2, 3) =
    // 2, and LineUp on row 0 gives max(0, -1) = 0.
    const int last = m_list->count() - 1;
    switch (*action) {
    case KeyAction::LineUp:
    case KeyAction::PreviousOrder:
        m_list->setCurrentRow(std::max(0, m_list->currentRow() - 1));
        return true;
    case KeyAction::LineDown:
    case KeyAction::NextOrder:
        m_list->setCurrentRow(std::min(last, m_list->currentRow() + 1));
        return true;
    case KeyAction::Done:
    case KeyAction::Complete:
    case KeyAction::Recall:
        accept();
        return true;
    case KeyAction::CompletedView:
        reject();
        return true;
    // False hands the key on: from keyPressEvent to QDialog's own handling (Escape rejects), and
    // from the filter to the widget being watched.
    default:
        return false;
    }
}

} // namespace board
