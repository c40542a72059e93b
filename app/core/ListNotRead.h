// An action on a list whose reading failed (TDataSet::ReadFailed: the server away, a statement
// refused): the list shows no rows because none were read, not because there are none, so 修改,
// 删除, 打印 and 导出 say that it was not read instead of acting on it as an empty list.
#pragma once

#include "rtl/Types.h"

class TDataSet;

inline const String MsgListNotRead = "列表未能读取，请重新查询！";

// When the data set is closed because its reading failed, tells MsgListNotRead in one error box
// and answers true (the action then does nothing); false, telling nothing, otherwise.
bool TellListNotRead(const TDataSet* data);
