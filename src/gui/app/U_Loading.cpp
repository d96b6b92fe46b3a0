/*
 * A frameless splash window sized to its picture, with a centred text label, plus two helpers that
 * hide it while other start-up windows are up. stepAside and stepBack keep a nesting count: the
 * first stepAside hides the splash and the matching last stepBack shows it again. SplashAside ties
 * that pair to a scope, and SplashAwareMessages wraps each blocking box in one. Both hold the
 * splash through a QPointer, so they leave alone a splash that has been deleted.
 */
#include "app/U_Loading.h"

#include "platform/Artwork.h"
#include "platform/Fonts.h"
#include "platform/OnScreen.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TfmLoading::TfmLoading(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , Image1(new QLabel(this))
    , Label1(new QLabel(this))
    , Timer1(new QTimer(this)) {
    setWindowTitle(QStringLiteral("로딩"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Timer1->setObjectName(QStringLiteral("Timer1"));

    Image1->setPixmap(platform::artwork::render(platform::artwork::splash));
    Image1->adjustSize();

    // A label shows a line break as LF; the text keeps the CR LF pairs of its design.
    Label1->setText(label1Text.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(platform::pixelFont(QStringLiteral("굴림체"), 27, true));

    // Only set up here. Once started, it makes FormCloseQuery refuse closing, and its first
    // timeout stops it, so it holds the splash for one second.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfmLoading::Timer1Timer);
    FormCreate();
}

void TfmLoading::FormCreate() {
    // The window takes the size of its picture, and the label fills it.
    setFixedSize(Image1->size());
    Label1->setGeometry(rect());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TfmLoading::FormCloseQuery() const {
    return !Timer1->isActive();
}

void TfmLoading::Timer1Timer() {
    Timer1->stop();
}

void TfmLoading::present() {
    show();
    raise();
    platform::presentOnScreen(*this);
}

void TfmLoading::stepAside() {
    // The post-increment tests the old count, so only the step from 0 to 1 hides; a nested call
    // just counts.
    if (m_asideCount++ == 0)
        hide();
}

void TfmLoading::stepBack() {
    // A stepBack without an earlier stepAside leaves the count at 0 and shows nothing, so the
    // count never goes below 0.
    if (m_asideCount > 0 && --m_asideCount == 0)
        present();
}

SplashAside::SplashAside(const QPointer<TfmLoading>& splash)
    : m_splash(splash) {
    if (m_splash)
        m_splash->stepAside();
}

SplashAside::~SplashAside() {
    if (m_splash)
        m_splash->stepBack();
}

SplashAwareMessages::SplashAwareMessages(platform::MessageSink& boxes,
                                         const QPointer<TfmLoading>& splash)
    : m_boxes(boxes)
    , m_splash(splash) {}

void SplashAwareMessages::show(platform::MessageIcon icon, const QString& text) {
    // The guard hides the splash before the modal box and brings it back when it is destroyed,
    // after the box returns or when show throws.
    const SplashAside aside(m_splash);
    m_boxes.show(icon, text);
}

bool SplashAwareMessages::askOkCancel(platform::MessageIcon icon, const QString& text) {
    const SplashAside aside(m_splash);
    return m_boxes.askOkCancel(icon, text);
}
