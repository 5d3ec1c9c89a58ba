// Reading the records of a list of objects ahead of a walk: the design file
// writer's, and the walk that frees a floor. A floor's objects, their
// segments and their children are linked lists spread over many pages;
// followed one link at a time, every record waited for the one before it,
// and a walk of thousands of objects spent more time waiting than working.
// Here the lists of the next objects are followed side by side, a link of
// each a step, so that their waits overlap. The first line of each record
// is read, not merely hinted at: a hint is dropped when its page is not at
// hand in the address cache, which for records spread this far is the
// rule; the rest of its lines are hinted once the read has asked for the
// page. Only what the walkers read is read; kind data that is not a record
// of memory (a text box's window) is never touched. Inline: the walks are
// tight loops, and a call for every step cost them more than it saved.
#ifndef SHEET_MODEL_RECORD_PREFETCH_H
#define SHEET_MODEL_RECORD_PREFETCH_H

#include "model/kind_records.h"
#include "model/records.h"

#include <windows.h>

#include <cstddef>

// Advance is called before the walker handles each object of the list, the
// first one included. Links found under an object the walker has already
// handled are dropped unread, so a walk may free each object (with its
// segments and children) once it has moved past it; the objects ahead of
// the walker must stay in place.
class RecordPrefetcher {
public:
    explicit RecordPrefetcher(DesignObject* first) : ahead_(first)
    {
        if (first) Touch(first, sizeof *first);
    }
    RecordPrefetcher(const RecordPrefetcher&) = delete;
    RecordPrefetcher& operator=(const RecordPrefetcher&) = delete;

    // The walker moves on to the next object of the list.
    void Advance()
    {
        step_++;
        // The walker is now at object number step_ - 1: what was found
        // under the objects before it may be gone.
        const unsigned current = step_ - 1;
        while (count_ && links_[first_].step + kWait <= step_) {
            const Link link = Take();
            if (link.owner >= current) Visit(link);
        }
        if (lead_ > 0) lead_--;
        // The walk keeps kLead objects ahead of the walker: it gains the
        // lead on the first steps of a list and then starts one object a
        // step.
        while (ahead_ && lead_ < kLead) {
            DesignObject* object = ahead_;
            const unsigned number = aheadNumber_++;
            ahead_ = object->next;
            if (ahead_) Touch(ahead_, sizeof *ahead_);
            Contents(object, number);
            lead_++;
        }
    }

private:
    // Objects ahead of the walker, steps from reading a record to
    // following its links, and links held at most.
    static const int kLead = 12;
    static const unsigned kWait = 2;
    static const int kSlots = 128;
    static const size_t kLineBytes = 64;

    struct Link {
        const void* record;
        bool segment;
        unsigned step;   // when it was read
        unsigned owner;  // the number in the list of the object it is under
    };

    // The record's first byte, then hints for the rest of its lines.
    static void Touch(const void* record, size_t bytes)
    {
        const volatile unsigned char* p = (const volatile unsigned char*)record;
        unsigned char sum = p[0];
        (void)sum;
        const char* q = (const char*)record;
        for (size_t at = kLineBytes; at < bytes; at += kLineBytes) __builtin_prefetch(q + at, 0, 3);
        __builtin_prefetch(q + bytes - 1, 0, 3);
    }

    static bool IsPlacementKind(int kind)
    {
        return kind == kKindDoor || kind == kKindWindow || kind == kKindDeckSteps
            || kind == kKindTubShowerSpa || kind == kKindWallHungComponent;
    }

    static bool IsTextKind(int kind) { return kind == kKindText || kind == kKindText145; }

    void Put(const void* record, bool segment, size_t bytes, unsigned owner)
    {
        if (!record || count_ == kSlots) return;
        Touch(record, bytes);
        links_[(first_ + count_) % kSlots] = { record, segment, step_, owner };
        count_++;
    }

    Link Take()
    {
        Link link = links_[first_];
        first_ = (first_ + 1) % kSlots;
        count_--;
        return link;
    }

    // An object's own records: its segments and children as lists to
    // follow; its name, and the kind data of the kinds whose kind data is a
    // record of the heap (a placement's record, a text's characters and its
    // font).
    void Contents(const DesignObject* object, unsigned owner)
    {
        Put(object->firstSegment, true, sizeof(ObjectSegment), owner);
        Put(object->firstChild, false, sizeof(DesignObject), owner);
        if (object->name) Touch(object->name, 1);
        if (!object->kindData) return;
        if (IsPlacementKind(object->kind)) {
            Touch(object->kindData, sizeof(DoorWindowType));
        } else if (IsTextKind(object->kind)) {
            Touch(object->kindData, 1);
            if (object->auxValue) Touch((const void*)object->auxValue, sizeof(LOGFONTA));
        }
    }

    void Visit(const Link& link)
    {
        if (link.segment) {
            Put(((const ObjectSegment*)link.record)->next, true, sizeof(ObjectSegment), link.owner);
            return;
        }
        // A child: its own records and the next child.
        const DesignObject* child = (const DesignObject*)link.record;
        Contents(child, link.owner);
        Put(child->next, false, sizeof(DesignObject), link.owner);
    }

    DesignObject* ahead_;
    unsigned aheadNumber_ = 0;  // the number in the list of ahead_
    int lead_ = 0;
    Link links_[kSlots];
    int first_ = 0;
    int count_ = 0;
    unsigned step_ = 0;         // objects the walker has reached
};

#endif
