#include "app/U_OrderMain.h"

#include "app/AppTexts.h"
#include "app/BusinessDate.h"
#include "app/ServerConfig.h"
#include "app/ServerConnection.h"
#include "app/StationNameCheck.h"
#include "app/U_Setting.h"
#include "board/BoardTexts.h"
#include "board/U_FrameGrid.h"
#include "db/DbError.h"
#include "devices/DeviceThread.h"
#include "platform/Artwork.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"
#include "platform/Fonts.h"
#include "platform/MessageSink.h"
#include "platform/OnScreen.h"
#include "platform/SoundPlayer.h"
#include "platform/Widgets.h"
#include "posindex/StartupCheck.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace app {

void execModal(QDialog& dialog) {
    dialog.exec();
}

} // namespace app

namespace {

using platform::pixelFont;
using platform::place;

const QString nanumGothic = QStringLiteral("나눔고딕");
const QString malgunGothic = QStringLiteral("맑은 고딕");

QLabel* transparentLabel(QLabel* label, const QColor& colour, const QFont& font) {
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

TfmOrderMain::TfmOrderMain(app::MainWindowSeams seams, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_seams(std::move(seams))
    , m_messages(*m_seams.messages)
    , m_gateway(new pos::PosGateway(ZConnection, this))
    , MainConfig(m_seams.programFolder)
    , m_devices(new devices::DeviceThread(this)) {
    if (!m_seams.runModal)
        m_seams.runModal = app::execModal;
    if (m_seams.stationName.isEmpty())
        m_seams.stationName = app::readStationName(MainConfig);
    if (!m_seams.soundPlayer) {
        m_ownSoundPlayer = std::make_unique<platform::QtSoundPlayer>();
        m_seams.soundPlayer = m_ownSoundPlayer.get();
    }
    m_controller =
        new board::BoardController(board::BoardSeams{.gateway = m_gateway,
                                                     .devices = m_devices,
                                                     .ini = &MainConfig,
                                                     .messages = &m_messages,
                                                     .sound = m_seams.soundPlayer,
                                                     .station = m_seams.stationName,
                                                     .programFolder = m_seams.programFolder,
                                                     .clock = m_seams.clock},
                                   this);
    setObjectName(QStringLiteral("fmOrderMain"));
    setWindowTitle(QStringLiteral("주문현황"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The board takes the keys whenever no box of its own (the call box) has the focus.
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    wireController();
    connect(btnBellSend, &QPushButton::clicked, this, &TfmOrderMain::btnBellSendClick);
    connect(btnBellDelete, &QPushButton::clicked, this, &TfmOrderMain::btnBellDeleteClick);
}

// The table board borrows this window's connection, INI component and message sink: it goes
// first (it has no parent, so nothing else would take it away).
TfmOrderMain::~TfmOrderMain() {
    delete m_tableBoard;
}

void TfmOrderMain::buildControls() {
    setFixedSize(clientWidth, clientHeight);

    Image1 = place(new QLabel(this), "Image1", rect());
    Image1->setPixmap(platform::artwork::render(platform::artwork::mainBackground));

    // Picture holders for the panel backgrounds. The order panels cover them; they are kept
    // hidden so that nothing shows through before the panels are built.
    const auto holder = [this](const char* name, int left, const QString& hint) {
        QLabel* image = place(new QLabel(this), name, {left, 504, 105, 105});
        image->setToolTip(hint);
        image->setScaledContents(true);
        image->hide();
        return image;
    };
    Image2 = holder("Image2", 48, QStringLiteral("주문합계내역화면"));
    Image3 = holder("Image3", 160, QStringLiteral("완료내역화면"));
    Image4 = holder("Image4", 272, QStringLiteral("기본화면"));
    Image5 = holder("Image5", 384, QStringLiteral("선택된화면"));

    lbTitle = place(transparentLabel(new QLabel(QStringLiteral("주 문 현 황"), this), Qt::white,
                                     pixelFont(nanumGothic, 40, true)),
                    "lbTitle", {0, 0, 1024, 72});
    btnMinimizeImage =
        place(new platform::ClickableLabel(this), "btnMinimizeImage", {8, 11, 70, 57});
    connect(btnMinimizeImage, &platform::ClickableLabel::doubleClicked, this,
            &TfmOrderMain::btnMinimizeImageDblClick);
    EdDate = place(transparentLabel(new QLabel(this), QColor(0x00, 0xff, 0x00),
                                    pixelFont(nanumGothic, 21, true)),
                   "EdDate", {69, 20, 147, 39});
    TimeLabel = place(transparentLabel(new QLabel(this), QColor(0x00, 0xff, 0xff),
                                       pixelFont(nanumGothic, 13, true)),
                      "TimeLabel", {210, 21, 180, 39});
    PrinterLabel =
        place(transparentLabel(new QLabel(this), Qt::white, pixelFont(nanumGothic, 12, true)),
              "PrinterLabel", {210, 52, 180, 18});

    edBellNo = place(new QLineEdit(this), "edBellNo", {624, 32, 57, 21});
    // The call box takes digits only once touched; otherwise they are the board's keys.
    edBellNo->setFocusPolicy(Qt::ClickFocus);
    btnBellSend =
        place(new QPushButton(QStringLiteral("호출"), this), "btnBellSend", {688, 32, 57, 25});
    btnBellDelete =
        place(new QPushButton(QStringLiteral("삭제"), this), "btnBellDelete", {752, 32, 57, 25});

    btnStop = place(new platform::FlatButton(this, 0, board::texts::scanOnCaption.toString()),
                    "btnStop", {844, 4, 99, 61});
    btnStop->setFont(pixelFont(malgunGothic, 19, true));
    btnStop->setStyleSheet(btnStop->styleSheet() + QStringLiteral("QPushButton { color: white; }"));
    connect(btnStop, &QPushButton::clicked, this, &TfmOrderMain::btnStopClick);
    btnRecall = place(new platform::FlatButton(this, 0, board::texts::recallCaption.toString()),
                      "btnRecall", btnStop->geometry());
    btnRecall->setFont(btnStop->font());
    btnRecall->setStyleSheet(btnStop->styleSheet());
    btnRecall->hide();
    connect(btnRecall, &QPushButton::clicked, this, [this] { m_controller->askRecall(); });
    btnClose = place(new platform::FlatButton(this), "btnClose", {960, 4, 61, 60});
    connect(btnClose, &QPushButton::clicked, this, &TfmOrderMain::btnCloseClick);

    // The hidden title panel: its height is the top edge of the order panels.
    Panel = place(new QLabel(QStringLiteral("주 문 현 황"), this), "Panel", {0, 312, 1024, 71});
    Panel->setAlignment(Qt::AlignCenter);
    Panel->setFont(pixelFont(QStringLiteral("굴림체"), 24, true));
    Panel->setAutoFillBackground(true);
    QPalette panelPalette = Panel->palette();
    panelPalette.setColor(QPalette::Window, QColor(0xc0, 0xdc, 0xc0)); // money green
    Panel->setPalette(panelPalette);
    Panel->hide();

    btnOption = place(new platform::FlatButton(this), "btnOption", {16, 719, 136, 39});
    connect(btnOption, &QPushButton::clicked, this, &TfmOrderMain::btnOptionClick);
    EdMsg = place(transparentLabel(new QLabel(board::texts::statusRunning.toString(), this),
                                   Qt::yellow, pixelFont(malgunGothic, 21, true)),
                  "EdMsg", {160, 719, 161, 39});
    btnPre = place(new platform::FlatButton(this, 1), "btnPre", {357, 718, 74, 39});
    EdPageNo = place(new QLineEdit(QStringLiteral("1"), this), "EdPageNo", {471, 719, 96, 39});
    EdPageNo->setAlignment(Qt::AlignCenter);
    EdPageNo->setFont(pixelFont(malgunGothic, 21, true));
    EdPageNo->setEnabled(false);
    // Disabled only against typing: the page number must stay easy to read.
    QPalette pagePalette = EdPageNo->palette();
    pagePalette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    EdPageNo->setPalette(pagePalette);
    btnNext = place(new platform::FlatButton(this, 2), "btnNext", {598, 718, 74, 39});
    for (platform::FlatButton* paging : {btnPre, btnNext})
        connect(paging, &QPushButton::clicked, this,
                [this, paging] { btnPreClick(paging->tag()); });
    btnTable = place(new platform::FlatButton(this), "btnTable", {722, 719, 136, 39});
    connect(btnTable, &QPushButton::clicked, this, &TfmOrderMain::btnTableClick);
    btnFinish = place(new platform::FlatButton(this), "btnFinish", {873, 719, 136, 39});
    connect(btnFinish, &QPushButton::clicked, this, &TfmOrderMain::btnFinishClick);
}

void TfmOrderMain::centreOnScreen() {
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfmOrderMain::setStatus(const QString& text, const QColor& colour) {
    // A status of two lines (a trouble and the time of the data shown) takes a smaller face so
    // that both fit the box.
    EdMsg->setFont(pixelFont(malgunGothic, text.contains(u'\n') ? 15 : 21, true));
    EdMsg->setText(text);
    QPalette palette = EdMsg->palette();
    palette.setColor(QPalette::WindowText, colour);
    EdMsg->setPalette(palette);
}

board::TFrame1* TfmOrderMain::orderPanel(int number) const {
    return number >= 1 && number <= m_orderPanels.size() ? m_orderPanels.at(number - 1) : nullptr;
}

// Config.Ini's server and kind of store; the kind is kept in the board's state.
QString TfmOrderMain::readServerConfig() {
    const app::ServerConfig config = app::readServerConfig(MainConfig);
    m_controller->setStore(config.store);
    return config.serverName;
}

// Clearing the stored name makes the next start ask for the server again.
void TfmOrderMain::endForUnreachableServer() {
    m_messages.warning(app::texts::serverUnreachable.toString());
    app::clearServerName(MainConfig);
}

bool TfmOrderMain::FormCreate() {
    setFixedSize(clientWidth, clientHeight);
    centreOnScreen();
    m_updateHandOff = false;

    if (CheckForUpdate()) {
        m_updateHandOff = true;
        return false;
    }

    QString serverName = readServerConfig();
    if (serverName.isEmpty()) {
        const auto dialog = std::make_unique<TfmSetting>(MainConfig, ZConnection, m_messages, this);
        m_seams.runModal(*dialog);
        serverName = readServerConfig();
    }
    if (serverName.isEmpty()) {
        endForUnreachableServer();
        return false;
    }
    if (ZConnection.connect(app::posConnectionSettings(serverName))) {
        endForUnreachableServer();
        return false;
    }
    OrderPanelCreate();

    app::LoadSkinImages(m_seams.programFolder, m_skinImages, m_messages);
    ShowSkinImages();
    // The indexes the board's statements are fast with: read-only, one log line when missing.
    posindex::checkAtStart(ZConnection);
    // The station's rows under another spelling of its name: one log line, and a line in the
    // options window.
    app::checkStationNameAtStart(ZConnection, stationName(),
                                 [this](const QString& note) { m_stationNameNote = note; });
    OpenPagerPort();
    PrepareSoundFolder();
    return true;
}

void TfmOrderMain::FormShow() {
    if (!m_updateHandOff)
        m_controller->start();
}

void TfmOrderMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing starts the board; restoring a minimised window is not a start.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        setFocus();
        // On a real screen the window is mapped only after this event: the board starts once
        // it is painted there, so that a box of FormShow appears over the board and not over a
        // black screen. Without a window system (offscreen) there is nothing to wait for.
        if (QGuiApplication::platformName() == u"offscreen" ||
            (windowHandle() && windowHandle()->isExposed())) {
            FormShow();
        } else {
            QTimer::singleShot(0, this, [this] {
                platform::presentOnScreen(*this);
                FormShow();
            });
        }
    }
}

void TfmOrderMain::closeEvent(QCloseEvent* event) {
    m_controller->closeDown();
    if (ZConnection.isConnected())
        ZConnection.disconnect();
    QWidget::closeEvent(event);
}

void TfmOrderMain::btnCloseClick() {
    // Before the connection goes: the answers it cuts short are not the cook's business.
    m_controller->closeDown();
    ZConnection.disconnect();
    close();
}

void TfmOrderMain::btnMinimizeImageDblClick() {
    showMinimized();
}

void TfmOrderMain::ShowSkinImages() {
    Image2->setPixmap(QPixmap::fromImage(m_skinImages.frameType1));
    Image3->setPixmap(QPixmap::fromImage(m_skinImages.frameType2));
    Image4->setPixmap(QPixmap::fromImage(m_skinImages.frameBase0));
    Image5->setPixmap(QPixmap::fromImage(m_skinImages.frameBase1));
}
