/*
 * Tells only of a closed data set whose reading failed; a null pointer answers false.
 */
#include "app/core/ListNotRead.h"

#include "app/core/Vardessa.h"

#include "db/DataSet.h"

bool TellListNotRead(const TDataSet* data) {
    if (!data || data->Active() || !data->ReadFailed()) return false;
    ShowMess(MsgListNotRead, 3);
    return true;
}
