#pragma once
// The variables of scripts: the world scope and a stack of local scopes (saved
// with every slot), and the game scope (saved in the system-generated file).
// Reads and writes by name search the innermost local scope, then the world
// scope, then the game scope. Errors are reported and the operation goes on
// with 0 or the empty string.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/serialize/SaveParticipant.h"
#include "foundation/types/QValue.h"
#include "script/scope/QScopeTable.h"

class QSerialize;

class QScope : public ISaveParticipant {
public:
    // One local scope per call-stack entry at most (QScriptRunner::kMaxCallDepth): a store that
    // counts more was made by no game, and is damaged.
    static constexpr std::uint32_t kMaxLocalScopes = 65536;

    QScope();

    void DefineLocal(std::string_view name, std::int64_t count) { LocalScope.back().Define(name, count); }
    void DefineWorld(std::string_view name, std::int64_t count) { WorldScope.Define(name, count); }
    void DefineGame(std::string_view name, std::int64_t count) { GameScope.Define(name, count); }

    void PushLocal() { LocalScope.emplace_back(); }
    // Never removes the last local scope.
    void PopLocal();
    void ResetLocals();
    void ClearLocal() { LocalScope.back().Clear(); }

    QFixed GetNumber(const QValue& value);
    std::string GetString(const QValue& value);
    // Same as GetString, into out (keeps out's storage on the hot path).
    void GetString(const QValue& value, std::string& out);
    // Same reading and reports as GetString without a copy: the view holds until the next
    // store, declaration or change of scopes.
    std::string_view ViewString(const QValue& value);
    QValue GetValue(const QValue& value);

    // Whether an element took the number (after the reports when none did).
    bool SetNumber(QFixed number, std::string_view name, std::int64_t index);
    void SetString(std::string_view text, std::string_view name, std::int64_t index);
    void SetNumberVar(const QValue& reference, QFixed number);
    void SetStringVar(const QValue& reference, std::string_view text);
    void SetNumberArray(const QValue& reference, std::span<const QFixed> numbers);

    // The world scope ("VWD"), then the count of local scopes ("VAR") and each local scope
    // ("VLC"); restoring keeps as many local scopes as the store holds groups for, never none.
    void Exchange(QSerialize& serializer) override;
    void CheckSaved(QSerialize& serializer) const override;
    // The game scope's group sets the serializer's mode itself.
    void SaveGameScope(QSerialize& serializer) { GameScope.Save(serializer, -2); }
    // Stored variables replace those of the same key. False, with the game scope as it was, when
    // the store lacks the game scope's group or is damaged (a count past its group's end, a string
    // longer than a script may store).
    bool LoadGameScope(QSerialize& serializer);

    // The element a reference addresses: its number / 10^8, truncated toward zero.
    static std::int64_t ElementIndex(const QValue& reference) { return reference.number / kFixedOne; }

    QScopeTable WorldScope;
    QScopeTable GameScope;
    std::vector<QScopeTable> LocalScope;   // never empty; back() is the innermost

private:
    // Innermost local, world, game: the order every search takes.
    QScopeTable* SearchOrder(int i);
};
