#include "app/U_Loading.h"

#include <gtest/gtest.h>

#include <memory>

// A window that start-up opens must not share the screen with the splash: the splash is hidden
// while any such window is up, also when one opens another, and comes back after the last.
namespace {

// Notes whether the splash was on screen while each box was up.
class SplashWatchingSink final : public platform::MessageSink {
public:
    explicit SplashWatchingSink(const QPointer<TfmLoading>& splash)
        : m_splash(splash) {}

    void show(platform::MessageIcon, const QString& text) override {
        texts.append(text);
        splashVisible.append(m_splash && m_splash->isVisible());
    }
    bool askOkCancel(platform::MessageIcon icon, const QString& text) override {
        show(icon, text);
        return false;
    }
    void showNotice(platform::MessageIcon, const QString&) override {}
    void withdrawNotice() override {}
    [[nodiscard]] bool noticeShown() const override { return false; }

    QStringList texts;
    QList<bool> splashVisible;

private:
    QPointer<TfmLoading> m_splash;
};

TEST(SplashAside, TheSplashHidesWhileAnyStartUpWindowIsUpAndComesBackAfterTheLast) {
    TfmLoading splash;
    splash.present();
    ASSERT_TRUE(splash.isVisible());
    {
        const SplashAside dialog(&splash);
        EXPECT_FALSE(splash.isVisible());
        {
            // A box that the dialog opens.
            const SplashAside box(&splash);
            EXPECT_FALSE(splash.isVisible());
        }
        EXPECT_FALSE(splash.isVisible()) << "the dialog is still up";
    }
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.steppedAside());
}

TEST(SplashAside, EveryBoxSendsTheSplashAsideAndAGoneSplashIsLeftAlone) {
    auto splash = std::make_unique<TfmLoading>();
    splash->present();
    SplashWatchingSink boxes(splash.get());
    SplashAwareMessages messages(boxes, splash.get());

    messages.warning(QStringLiteral("서버에 접속할 수 없습니다."));
    EXPECT_FALSE(messages.askOkCancel(platform::MessageIcon::Warning, QStringLiteral("?")));
    EXPECT_EQ(boxes.splashVisible, (QList<bool>{false, false}));
    EXPECT_TRUE(splash->isVisible());

    // After start-up the splash is gone; the boxes of the board still show.
    splash.reset();
    messages.warning(QStringLiteral("개점 이후에 프로그램을 실행하세요."));
    EXPECT_EQ(boxes.texts,
              (QStringList{QStringLiteral("서버에 접속할 수 없습니다."), QStringLiteral("?"),
                           QStringLiteral("개점 이후에 프로그램을 실행하세요.")}));
}

} // namespace
