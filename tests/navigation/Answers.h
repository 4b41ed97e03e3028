/*
 * Lists that own what the module's functions put into them: one releases its records, the other
 * deletes its value lists. Both also turn their content into something that a test can compare.
 */
#pragma once

#include "harness/Harness.h"

/// A list of records as a caller holds it.
struct OwnedRecords : ZAVListPtrZAVIPLMRecordRead {
    OwnedRecords() = default;
    // A copy would hold the same pointers and release them a second time.
    OwnedRecords(const OwnedRecords&) = delete;
    OwnedRecords& operator=(const OwnedRecords&) = delete;

    ~OwnedRecords()
    {
        // Gives back one reference for each entry, so a record that was appended twice is released
        // twice.
        for (const ZAVIPLMRecordRead* record : *this) {
            record->Release();
        }
    }

    ZAVListValZAVPLMID Ids() const
    {
        ZAVListValZAVPLMID ids;
        for (const ZAVIPLMRecordRead* record : *this) {
            ZAVPLMID id;
            record->GetPLMID(id);
            ids.Append(id);
        }
        return ids;
    }

    /// What each record shows of the attribute; "-" where it shows nothing.
    ZAVListValZAVUnicodeString Texts(const char* attribute) const
    {
        ZAVListValZAVUnicodeString texts;
        for (const ZAVIPLMRecordRead* record : *this) {
            ZAVOmxSR<ZAVIPLMAttributeRead> reader;
            std::unique_ptr<ZAVUnicodeString> text;
            record->GetAttributeAccess(Out(reader), nullptr);
            reader->GetStringValue(attribute, Out(text));
            // A missing text becomes "-", while an empty one stays empty, so the two can be told
            // apart.
            texts.Append(text ? *text : "-");
        }
        return texts;
    }
};

/// A list of value lists as a caller holds it.
struct OwnedValues : ZAVListPtrZAVListOfZAVUnicodeString {
    OwnedValues() = default;
    // A copy would delete the same lists again.
    OwnedValues(const OwnedValues&) = delete;
    OwnedValues& operator=(const OwnedValues&) = delete;

    ~OwnedValues()
    {
        for (const ZAVListValZAVUnicodeString* values : *this) {
            delete values;
        }
    }

    /// As in "(a)(b)/(c)(d)/".
    std::string Text() const
    {
        std::string text;
        for (const ZAVListValZAVUnicodeString* values : *this) {
            for (const ZAVUnicodeString& value : *values) {
                text.append("(").append(value.View()).append(")");
            }
            // Written after empty lists too: two lists of two values and two empty ones give
            // "(Bright)(Red)/()(Blue)///".
            text += '/';
        }
        return text;
    }
};
