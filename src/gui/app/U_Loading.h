#pragma once

#include "platform/MessageSink.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

// The splash shown while the main window is being built: a framed white field with the
// start-up text, no caption bar, centred on the screen.
//
// A window that a start-up step opens (the server dialog, a message box) must be seen in front
// of it. Without a window manager the X server does not draw a window that is mapped over the
// splash (a save-under window): its place stays black while the splash is up. So the splash
// steps aside while such a window is up and comes back when the last one has closed.
class TfmLoading final : public QWidget {
    Q_OBJECT
public:
    static constexpr QStringView label1Text = u"프로그램 실행 중 입니다.\r\n\r\n잠시만 기다리세요.";

    explicit TfmLoading(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmLoading)

    // Whether the splash may close: only while its hold timer is not running.
    [[nodiscard]] bool FormCloseQuery() const;
    void Timer1Timer();

    [[nodiscard]] QTimer* holdTimer() const { return Timer1; }

    // Shows the splash and paints it before returning: start-up goes on without an event loop,
    // so the splash must be on the screen when this returns.
    void present();
    // A start-up window opens (hides the splash) or closes (shows it again once no other one
    // is up). Calls nest.
    void stepAside();
    void stepBack();
    [[nodiscard]] bool steppedAside() const { return m_asideCount > 0; }

private:
    void FormCreate();

    QLabel* Image1;
    QLabel* Label1;
    QTimer* Timer1;
    int m_asideCount = 0;
};

// Keeps the splash aside for as long as it lives; a splash that is gone is left alone.
class SplashAside {
public:
    explicit SplashAside(const QPointer<TfmLoading>& splash);
    ~SplashAside();
    Q_DISABLE_COPY_MOVE(SplashAside)

private:
    QPointer<TfmLoading> m_splash;
};

// The program's message boxes while a splash may be up: the splash steps aside for every box.
class SplashAwareMessages final : public platform::MessageSink {
public:
    SplashAwareMessages(platform::MessageSink& boxes, const QPointer<TfmLoading>& splash);

    void show(platform::MessageIcon icon, const QString& text) override;
    bool askOkCancel(platform::MessageIcon icon, const QString& text) override;
    // A box told or asked, and a notice, wait for nobody: they come once the board is up.
    void tell(platform::MessageIcon icon, const QString& text) override {
        m_boxes.tell(icon, text);
    }
    void ask(platform::MessageIcon icon, const QString& text,
             std::function<void(bool)> answered) override {
        m_boxes.ask(icon, text, std::move(answered));
    }
    // A notice waits for nobody: the splash stays where it is.
    void showNotice(platform::MessageIcon icon, const QString& text) override {
        m_boxes.showNotice(icon, text);
    }
    void withdrawNotice() override { m_boxes.withdrawNotice(); }
    [[nodiscard]] bool noticeShown() const override { return m_boxes.noticeShown(); }

private:
    platform::MessageSink& m_boxes;
    QPointer<TfmLoading> m_splash;
};
