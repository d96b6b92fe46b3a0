#pragma once

#include "platform/MessageSink.h"

#include <QList>
#include <QString>

#include <optional>

// Records every box instead of showing it; questions are answered from a queue (OK when the
// queue is empty). Notices are recorded apart (they wait for nobody); the one shown is `notice`.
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
    QStringList notices;           // every notice shown, in turn
    std::optional<QString> notice; // the one on screen now
};
