/*
 * Builds the statements on SS_Option_Kitchen as text. The station name always passes through
 * stationNameForWrite and then quoted, so reads, deletes and inserts name the station the same
 * way.
 */
#include "options/OptionStatements.h"

#include "db/Sql.h"

namespace options::statements {

namespace {

QString station(QStringView stationName) {
    return db::sql::quoted(db::sql::stationNameForWrite(stationName));
}

} // namespace

QString readOptions(QStringView stationName) {
    return u" Select Op_Idx, Op_Kpc_Name, Op_Value_Int, Op_Value_Str  From SS_Option_Kitchen  "
           u"Where Op_Kpc_Name = " +
           station(stationName) + u" " + u" Order By Op_Idx ";
}

QString deleteOptions(QStringView stationName, const QStringList& optionNumbers) {
    // Numbers are comma-joined unquoted: {"100","104"} gives "in ( 100,104 )". An empty list would
    // give "in (  )", which writeOptionSave never sends.
    return u" Delete From SS_Option_Kitchen  Where Op_Kpc_Name = " + station(stationName) + u" " +
           u" And Op_Idx in ( " + optionNumbers.join(u',') + u" ) ";
}

QString insertOption(QStringView optionNumber, QStringView stationName, qint32 intValue,
                     QStringView strValue) {
    // intValue goes in as a bare number, and the option number and strValue are quoted. Op_Upd_Dt
    // takes the first 19 characters of the server's current_timestamp cast to text. Op_Upd_EmpNo
    // is fixed at "0000" and Send_Yn at "N".
    return u" Insert Into SS_Option_Kitchen  (Op_Idx, Op_Kpc_Name, Op_Value_Int,   Op_Value_Str, "
           u"Op_Upd_Dt, Op_Upd_EmpNo,   Send_Yn)  Values(  " +
           db::sql::quoted(optionNumber) + u"," + u" " + station(stationName) + u"," + u" " +
           QString::number(intValue) + u"," + u" " + db::sql::quoted(strValue) + u"," +
           u" substring(cast(current_timestamp as varchar(32)) from 1 for 19)," + u" " +
           db::sql::quoted(u"0000") + u"," + u" " + db::sql::quoted(u"N") + u" " + u" )";
}

} // namespace options::statements
