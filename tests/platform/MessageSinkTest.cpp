/*
 * Drives QtMessageSink's modal boxes from inside their own event loop. Before each blocking call a
 * BoxAnswerer queues a zero-delay timer, which fires once the box's loop runs, records the box's
 * icon, text and button count, and clicks the button with the requested role. The tests check that
 * each MessageIcon maps to its Qt icon, that show offers one button and askOkCancel two, and that
 * the pressed role decides askOkCancel's answer.
 */
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

using namespace platform;

namespace {

// Once the next modal box is open, notes what it shows and presses the button with the role.
class BoxAnswerer final {
public:
    // The timer is queued before the blocking call, so it can only run inside that call's modal
    // loop; the lambda captures this, so the answerer must outlive the call.
    explicit BoxAnswerer(QMessageBox::ButtonRole role) {
        QTimer::singleShot(0, [this, role] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No modal box open: the defaults stay, so the checks fail on NoIcon and zero buttons.
            if (!box)
                return;
            icon = box->icon();
            text = box->text();
            buttonCount = int(box->buttons().size());
            for (QAbstractButton* button : box->buttons()) {
                // Every button whose role matches is clicked, not just the first one.
                if (box->buttonRole(button) == role)
                    button->click();
            }
        });
    }

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    int buttonCount = 0;
};

} // namespace

TEST(QtMessageSink, ShowsTheTextWithItsIconAndOneButton) {
    QtMessageSink sink;
    const std::pair<MessageIcon, QMessageBox::Icon> icons[] = {
        {MessageIcon::Information, QMessageBox::Information},
        {MessageIcon::Warning, QMessageBox::Warning},
        {MessageIcon::Error, QMessageBox::Critical},
    };
    for (const auto& [icon, shown] : icons) {
        const BoxAnswerer answerer(QMessageBox::AcceptRole);
        sink.show(icon, QStringLiteral("[ERROR] OpenDate 연결 끊김"));
        EXPECT_EQ(answerer.icon, shown);
        EXPECT_EQ(answerer.text, QStringLiteral("[ERROR] OpenDate 연결 끊김"));
        EXPECT_EQ(answerer.buttonCount, 1);
    }
}

TEST(QtMessageSink, OkCancelTellsWhichWasChosen) {
    QtMessageSink sink;
    for (const auto& [press, expected] :
         {std::pair{QMessageBox::AcceptRole, true}, std::pair{QMessageBox::RejectRole, false}}) {
        const BoxAnswerer answerer(press);
        EXPECT_EQ(sink.askOkCancel(MessageIcon::Information, QStringLiteral("삭제 하시겠습니까?")),
                  expected);
        EXPECT_EQ(answerer.buttonCount, 2);
    }
}
