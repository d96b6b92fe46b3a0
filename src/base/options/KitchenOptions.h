#pragma once

#include <QString>

#include <array>

// The five on/off options of this kitchen station, kept in the POS database under the
// station's name. An option is on exactly when its row exists.
namespace options {

struct TKitchenOpt {
    bool Enabled = false;
    qint32 IntValue = 0;
    QString StrValue;
};

enum OptionIdx : int {
    UseOrderSummary = 100, // panel 6 shows the totals of open items
    UseWaitNo = 101,       // waiting numbers instead of order numbers
    UseTableTag = 102,     // table names from the kiosk's table tags
    AlertNewOrder = 103,   // a sound when a new prepaid order arrives
    PrintOnFinish = 104,   // a ticket when an item or order is completed
};

inline constexpr int firstOption = UseOrderSummary;
inline constexpr int lastOption = PrintOnFinish;

// Indexed by the option number itself, 100 to 104.
class KitchenOptions final {
public:
    [[nodiscard]] const TKitchenOpt& operator[](int idx) const { return m_options.at(slot(idx)); }
    [[nodiscard]] TKitchenOpt& operator[](int idx) { return m_options.at(slot(idx)); }
    [[nodiscard]] bool enabled(int idx) const { return (*this)[idx].Enabled; }
    void clear() { m_options = {}; }

private:
    static std::size_t slot(int idx) { return static_cast<std::size_t>(idx - firstOption); }
    std::array<TKitchenOpt, lastOption - firstOption + 1> m_options{};
};

} // namespace options
