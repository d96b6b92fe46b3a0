#pragma once

#include "platform/MessageSink.h"

#include <QList>
#include <QString>

// Records every box instead of showing it; questions are answered from a queue (OK when the
// queue is empty).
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

    [[nodiscard]] QStringList texts() const {
        QStringList all;
        for (const Box& box : boxes)
            all.append(box.text);
        return all;
    }

    QList<Box> boxes;
    QList<bool> answers;
};
