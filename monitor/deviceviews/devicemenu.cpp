/*
 * Works out a row's two menu actions from addresses alone; letter case is ignored when comparing
 * with the linked logger.
 */
#include "devicemenu.h"

#include "pairedvrinlist.h"

DeviceMenu deviceMenu(const QString &rowMac, const QString &linkedMac,
                      const QString &storedPairedList)
{
    DeviceMenu menu;
    menu.connect = linkedMac.isEmpty() || rowMac.compare(linkedMac, Qt::CaseInsensitive) != 0;
    menu.forget = PairedVrinList::holdsLogger(storedPairedList, rowMac);
    return menu;
}
