#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The splash shown while the main window is being built: a framed white field with the
// start-up text, no caption bar, centred on the screen.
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

private:
    void FormCreate();

    QLabel* Image1;
    QLabel* Label1;
    QTimer* Timer1;
};
