#pragma once
// One part of the running game that a save slot holds. Its Exchange goes over its groups once:
// it writes them while the serializer saves and reads them back into the part while it
// restores, so one ordered list of parts serves both the save and the load. The parts live in
// the folders above this one; the list that orders them is the game core's save archive.
class QSerialize;

class ISaveParticipant {
public:
    virtual ~ISaveParticipant() = default;

    // Writes the part's groups when the serializer saves; else reads them and makes them the
    // part's state (stopping, reopening and rebuilding what the state names).
    virtual void Exchange(QSerialize& serializer) = 0;
    // Reads the part's groups into fresh records with the same checks and leaves the part
    // alone: only the serializer learns whether they were whole (QSerialize::IsDamaged,
    // QSerialize::IsReadWhole).
    virtual void CheckSaved(QSerialize& serializer) const = 0;

    // Exchange with the serializer switched to saving, or to restoring.
    void Save(QSerialize& serializer);
    void Load(QSerialize& serializer);
};
