/*
 * Cuts an object's connections one signal at a time through its meta-object, as a blanket
 * disconnect would take destroyed too.
 */
#include "gui/qt/Disconnect.h"

#include <QMetaMethod>
#include <QObject>

void DisconnectAllButDestroyed(QObject* Object) {
    const QMetaObject* meta = Object->metaObject();
    // Counting from 0 rather than methodOffset() reaches the signals inherited from base classes.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod signal = meta->method(i);
        // destroyed(QObject*) and its clone destroyed() are one signal.
        if (signal.methodType() == QMetaMethod::Signal && signal.name() != "destroyed")
            QObject::disconnect(Object, signal, nullptr, QMetaMethod());
    }
}
