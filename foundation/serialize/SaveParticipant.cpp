/*
 * Switches the serializer's mode, then runs the same Exchange, so one routine both writes and
 * restores.
 */
#include "foundation/serialize/SaveParticipant.h"

#include "foundation/serialize/QSerialize.h"

void ISaveParticipant::Save(QSerialize& serializer)
{
    serializer.SetSaveMode(true);
    Exchange(serializer);
}

void ISaveParticipant::Load(QSerialize& serializer)
{
    serializer.SetSaveMode(false);
    Exchange(serializer);
}
