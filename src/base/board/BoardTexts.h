#pragma once

#include <QStringView>

// Texts of the board that the code and its tests share.
namespace board::texts {

// btnStop's caption: what a press does next.
inline constexpr QStringView scanOnCaption = u"정지";
inline constexpr QStringView scanOffCaption = u"스캔";

// The status line beside the options key.
// Start-up: the business date could not be read, or the store is not open yet.
inline constexpr QStringView openDateFailed = u"[ERROR] OpenDate ";
inline constexpr QStringView openStoreFirst = u"개점 이후에 프로그램을 실행하세요.";
inline constexpr QStringView statusRunning = u"가동중";
inline constexpr QStringView statusScanning = u"데이터 스캔중";
inline constexpr QStringView statusStopped = u"데이터 스캔 정지";
inline constexpr QStringView statusNotOpened = u"개점 확인 요망";
// While the server does not answer or the board reconnects, with the time of the data shown.
inline constexpr QStringView statusNotAnswering = u"서버 응답 없음";
inline constexpr QStringView statusReconnecting = u"재접속 중";
// The server refuses a statement of the refresh (a bad row): connected, the data is stale.
inline constexpr QStringView statusRefused = u"조회 오류";
inline constexpr QStringView statusAsOf = u"기준";

inline constexpr QStringView refreshFailed = u"[ERROR] OrderWaitDataShow ";
inline constexpr QStringView emptyPanel = u"대기중";

// Recall: the list's title, and why a recall did not happen, in the cook's words.
inline constexpr QStringView recallTitle = u"주문 되돌리기";
inline constexpr QStringView recallNone =
    u"되돌릴 주문이 없습니다.\n(최근 10분 안에 완료한 주문만 되돌릴 수 있습니다.)";
inline constexpr QStringView recallChanged =
    u"완료한 뒤에 다른 곳에서 이 주문이 바뀌었습니다.\n되돌리지 않았습니다.";
inline constexpr QStringView recallSentOn =
    u"이 주문의 완료 내역이 이미 전송되었습니다.\n되돌리지 않았습니다.";
inline constexpr QStringView recallFailed = u"[ERROR] 주문 되돌리기 ";

// While an action waits for its answer, and how many presses wait behind it.
inline constexpr QStringView statusWorking = u"처리중";
inline constexpr QStringView statusWorkingWaiting = u"처리중 (대기 %1)";
// The link went while presses waited their turn: none of them was done.
inline constexpr QStringView pressesDropped =
    u"서버와의 연결이 끊겨 기다리던 작업 %1건을 하지 않았습니다.\n다시 눌러 주십시오.";
// The delete key asks first, for the order selected at the press.
inline constexpr QStringView deleteQuestion = u"주문 [ %1 ]\r\n삭제 처리 하시겠습니까?";
// The recall button of the completed-orders view.
inline constexpr QStringView recallCaption = u"되돌리기";
// Config.Ini [KEYS] while the key map is off: once in the start-up log.
inline constexpr QStringView keysOff =
    u"keys: the key map is off; to work the board from a bump bar or keyboard set ENABLED=1 "
    u"in the [KEYS] section of Config.Ini";

// A Config.Ini key of the board whose text is not understood: its text, then the default used.
inline constexpr QStringView badSetting = u"Config.Ini 설정을 읽을 수 없어 기본값을 씁니다.\n%1";
inline constexpr QStringView badOrderAge = u"[BOARD] ORDER_AGE=%1 → %2";

} // namespace board::texts
