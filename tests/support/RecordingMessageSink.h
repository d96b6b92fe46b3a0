#pragma once

#include "platform/MessageSink.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Records every box instead of showing it; questions are answered from a queue (OK when the
// queue is empty). A question that does not wait (ask) is answered at once the same way, or,
// while holdQuestions is set, kept until the test answers it (answerHeld), as a cook who takes
// his time. Notices are recorded apart (they wait for nobody); the one shown is `notice`.
class RecordingMessageSink final : public platform::MessageSink {
public:
    struct Box {
        platform::MessageIcon icon;
        QString text;
        bool question;
        bool operator==(const Box&) const = default;
    };

    void show(platform::MessageIcon icon, const QString& text) override {
        boxes.append({icon, text, false});
    }

    bool askOkCancel(platform::MessageIcon icon, const QString& text) override {
        boxes.append({icon, text, true});
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    void tell(platform::MessageIcon icon, const QString& text) override {
        boxes.append({icon, text, false});
    }

    void ask(platform::MessageIcon icon, const QString& text,
             std::function<void(bool)> answered) override {
        boxes.append({icon, text, true});
        if (holdQuestions) {
            held.append(std::move(answered));
            return;
        }
        answered(answers.isEmpty() ? true : answers.takeFirst());
    }

    // Answers the oldest question held.
    void answerHeld(bool ok) {
        if (!held.isEmpty())
            held.takeFirst()(ok);
    }

    void showNotice(platform::MessageIcon, const QString& text) override {
        notices.append(text);
        notice = text;
    }
    void withdrawNotice() override { notice.reset(); }
    [[nodiscard]] bool noticeShown() const override { return notice.has_value(); }

    [[nodiscard]] QStringList texts() const {
        QStringList all;
        for (const Box& box : boxes)
            all.append(box.text);
        return all;
    }

    QList<Box> boxes;
    QList<bool> answers;
    bool holdQuestions = false;
    QList<std::function<void(bool)>> held;
    QStringList notices;           // every notice shown, in turn
    std::optional<QString> notice; // the one on screen now
};
