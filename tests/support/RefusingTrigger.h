#pragma once

#include "db/Connection.h"

#include <QString>

// A trigger that makes every statement of one kind on one table fail, for as long as the
// object lives: a failure injected between the statements of an action.
class RefusingTrigger final {
public:
    // when: "before update", "before insert", ...
    RefusingTrigger(db::Connection& connection, const QString& table, const QString& when)
        : m_connection(connection) {
        m_connection.execute(QStringLiteral("create exception plenvo_test_refused 'refused'"));
        m_connection.execute(QStringLiteral("create trigger plenvo_test_refuse for %1 %2 as "
                                            "begin exception plenvo_test_refused; end")
                                 .arg(table, when));
        m_connection.commit();
    }
    ~RefusingTrigger() {
        m_connection.execute(QStringLiteral("drop trigger plenvo_test_refuse"));
        m_connection.execute(QStringLiteral("drop exception plenvo_test_refused"));
        m_connection.commit();
    }
    RefusingTrigger(const RefusingTrigger&) = delete;
    RefusingTrigger& operator=(const RefusingTrigger&) = delete;

private:
    db::Connection& m_connection;
};
