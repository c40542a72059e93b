// Actions over the connection's work tables (tempCode of the pickers, the statistics' tables):
// where the database server ended the station's session in the middle of one, its work tables
// come back empty and the next statement that reads or adds to them is refused
// (EDatabaseWorkTablesLost, db/DB.h). The action is then run again from the start, never answered
// from an emptied table; where it is lost again, the user is told to start it again.
#pragma once

#include "rtl/Types.h"

#include <functional>

// A statistics run whose work tables were lost twice.
inline const String MsgStatisticsLost =
    "查询失败：与数据库服务器的连接中断过，统计用的临时数据已丢失，本次没有得到统计结果。请重新查询！";
// A picker's list whose work table was lost twice.
inline const String MsgPickerListLost =
    "与数据库服务器的连接中断过，选择列表用的临时数据已丢失，列表没有打开。请关闭本窗口后重新选择！";

// Runs action; where it meets its work tables lost, runs restart (which fills them anew from the
// start; none when the action itself begins by emptying them) and the action once more. A second
// loss, and every other error, reaches the caller.
void RunAgainIfWorkTablesLost(const std::function<void()>& action, const std::function<void()>& restart = {});
