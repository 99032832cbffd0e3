#pragma once

#include <QList>
#include <QString>
#include <type_traits>
#include <utility>

// The parts every area of the view model builds from its field list. An area's list is an X-macro
// `FIELDS(PUBLISHED, OWNED)` whose entries are PUBLISHED(type, name, setter, default), a value a
// screen may assign, or OWNED(...), assigned only by the area's and the view model's operations.
// `RELAYED(RELAY)` lists the view model's (or another area's) fields the area announces as its own,
// RELAY(areaName, sourceName). Types containing a comma go through an alias.

#define QUILLORY_AREA_NONE(...)
#define QUILLORY_AREA_ENUM(type, name, ...) name,
#define QUILLORY_AREA_RELAY_ENUM(name, source) name,
#define QUILLORY_AREA_GETTER(type, name, ...) \
    const type& name() const {                \
        return name##_;                       \
    }
#define QUILLORY_AREA_SETTER(type, name, setter, ...) \
    void setter(type value) {                         \
        name##_ = std::move(value);                   \
        Q_EMIT changed(Field::name);                  \
    }
#define QUILLORY_AREA_ACCESSORS(...) QUILLORY_AREA_GETTER(__VA_ARGS__) QUILLORY_AREA_SETTER(__VA_ARGS__)
#define QUILLORY_AREA_MEMBER(type, name, setter, fallback) type name##_ = fallback;

// In the class, public: the announced fields in declaration order (the relayed ones last), their
// names, every getter and the setters of the published fields. Every assignment announces itself
// through `changed(Field)`, equal values included.
#define QUILLORY_AREA_PUBLIC(FIELDS, RELAYED)                                                              \
    enum class Field { FIELDS(QUILLORY_AREA_ENUM, QUILLORY_AREA_ENUM) RELAYED(QUILLORY_AREA_RELAY_ENUM) }; \
    static QString fieldName(Field field);                                                                 \
    static QList<Field> allFields();                                                                       \
    FIELDS(QUILLORY_AREA_ACCESSORS, QUILLORY_AREA_GETTER)

// In the class, private: made by the view model (which, with the tests' Internals, assigns the owned
// fields), the view model it belongs to, the owned setters and every field's member.
#define QUILLORY_AREA_PRIVATE(Area, FIELDS)          \
    friend class ContentViewModel;                   \
    friend struct ContentViewModelTestAccess;        \
    explicit Area(ContentViewModel& viewModel);      \
    ContentViewModel& viewModel_;                    \
    FIELDS(QUILLORY_AREA_NONE, QUILLORY_AREA_SETTER) \
    FIELDS(QUILLORY_AREA_MEMBER, QUILLORY_AREA_MEMBER)

#define QUILLORY_AREA_CASE(type, name, ...) \
    case Field::name:                       \
        return QStringLiteral(#name);
#define QUILLORY_AREA_RELAY_CASE(name, source) \
    case Field::name:                          \
        return QStringLiteral(#name);
#define QUILLORY_AREA_ITEM(type, name, ...) Field::name,
#define QUILLORY_AREA_RELAY_ITEM(name, source) Field::name,

// In the area's source: fieldName() and allFields().
#define QUILLORY_AREA_FIELD_NAMES(Area, FIELDS, RELAYED)                                                    \
    QString Area::fieldName(Field field) {                                                                  \
        switch (field) { FIELDS(QUILLORY_AREA_CASE, QUILLORY_AREA_CASE) RELAYED(QUILLORY_AREA_RELAY_CASE) } \
        return {};                                                                                          \
    }                                                                                                       \
    QList<Area::Field> Area::allFields() {                                                                  \
        return {FIELDS(QUILLORY_AREA_ITEM, QUILLORY_AREA_ITEM) RELAYED(QUILLORY_AREA_RELAY_ITEM)};          \
    }

#define QUILLORY_AREA_RELAY_SWITCH(name, source) \
    case ContentViewModel::Field::source:        \
        Q_EMIT changed(Field::name);             \
        break;

// In the area's constructor (the view model complete): announces the relayed fields.
#define QUILLORY_AREA_RELAY(viewModel, RELAYED)                                                     \
    connect(&(viewModel), &ContentViewModel::changed, this, [this](ContentViewModel::Field field) { \
        switch (field) {                                                                            \
            RELAYED(QUILLORY_AREA_RELAY_SWITCH)                                                     \
            default:                                                                                \
                break;                                                                              \
        }                                                                                           \
    })

#define QUILLORY_AREA_RELAY_IF(name, source) \
    if (field == SourceField::source) Q_EMIT changed(Field::name);

// In the area's constructor: announces the listed fields of another area (`source`) as its own.
#define QUILLORY_AREA_RELAY_FROM(source, RELAYED)                                     \
    connect(&(source), &std::remove_reference_t<decltype(source)>::changed, this,     \
            [this](typename std::remove_reference_t<decltype(source)>::Field field) { \
                using SourceField = decltype(field);                                  \
                RELAYED(QUILLORY_AREA_RELAY_IF)                                       \
            })
