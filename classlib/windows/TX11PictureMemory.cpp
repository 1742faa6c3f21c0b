#include "TX11PictureMemory.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace classlib {

namespace {

constexpr int kSegmentMode = 0600;
// MIT-SHM takes segments as file descriptors from this version on.
constexpr std::uint16_t kDescriptorMajorVersion = 1;
constexpr std::uint16_t kDescriptorMinorVersion = 2;
// A free block serves a picture of at most this many times fewer bytes, or any picture where it is
// small; a smaller picture takes a block of its own, so that one screen-high hint does not pin its
// memory for every later one.
constexpr std::size_t kLargestWaste = 4;
constexpr std::size_t kSmallBlockBytes = std::size_t{256} << 10;
// Two blocks for a growth, one for a copied picture and room for a larger hint: the list rarely
// grows.
constexpr std::size_t kExpectedSegments = 8;

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

TX11PictureMemory::TX11PictureMemory(xcb_connection_t* connection, TPath path)
    : FConnection(connection), FPath(path), FRefused(path == TPath::None) {
    FSegments.reserve(kExpectedSegments);
}

TX11PictureMemory::~TX11PictureMemory() {
    const std::lock_guard<std::mutex> guard(FLock);
    for (TSegment& segment : FSegments)
        ReleaseLocked(segment);
}

TPixelBlock TX11PictureMemory::Take(std::size_t bytes) {
    const std::lock_guard<std::mutex> guard(FLock);
    TSegment* best = nullptr;
    for (TSegment& segment : FSegments)
        if (Serves(segment, bytes) &&
            (best == nullptr || segment.Block.Capacity < best->Block.Capacity))
            best = &segment;
    if (best == nullptr) {
        TSegment made = MakeSegment(RoomyCapacity(bytes));
        if (made.Block.Bytes == nullptr)
            return {};
        FSegments.push_back(made);
        best = &FSegments.back();
    }
    AwaitFenceLocked(*best);
    best->Held = true;
    return best->Block;
}

void TX11PictureMemory::Give(TPixelBlock block) {
    const std::lock_guard<std::mutex> guard(FLock);
    if (TSegment* segment = FindLocked(block.Bytes))
        segment->Held = false;
    TrimFreeLocked();
}

void TX11PictureMemory::AwaitRead(const TPixelBlock& block) {
    const std::lock_guard<std::mutex> guard(FLock);
    if (TSegment* segment = FindLocked(block.Bytes))
        AwaitFenceLocked(*segment);
}

TX11PictureMemory::TPlace TX11PictureMemory::Find(const uchar* bits) const {
    const std::lock_guard<std::mutex> guard(FLock);
    const TSegment* segment = FindLocked(bits);
    if (segment == nullptr || segment->Id == 0)
        return {};
    return {segment->Id, static_cast<std::uint32_t>(bits - segment->Block.Bytes)};
}

void TX11PictureMemory::NoteRead(const uchar* bits, unsigned int fence) {
    const std::lock_guard<std::mutex> guard(FLock);
    TSegment* segment = FindLocked(bits);
    if (segment == nullptr)
        return;
    if (segment->Fence != 0)
        xcb_discard_reply(FConnection, segment->Fence);
    segment->Fence = fence;
}

void TX11PictureMemory::Reserve(std::size_t bytes, int count) {
    const std::lock_guard<std::mutex> guard(FLock);
    const auto fits = [bytes](const TSegment& segment) { return Serves(segment, bytes); };
    for (auto free = std::count_if(FSegments.begin(), FSegments.end(), fits); free < count;
         ++free) {
        TSegment made = MakeSegment(RoomyCapacity(bytes));
        if (made.Block.Bytes == nullptr)
            return;
        FSegments.push_back(made);
    }
}

void TX11PictureMemory::ReleaseIdle() {
    const std::lock_guard<std::mutex> guard(FLock);
    for (TSegment& segment : FSegments)
        if (!segment.Held)
            ReleaseLocked(segment);
    std::erase_if(FSegments,
                  [](const TSegment& segment) { return segment.Block.Bytes == nullptr; });
}

void TX11PictureMemory::Disconnect() {
    const std::lock_guard<std::mutex> guard(FLock);
    for (TSegment& segment : FSegments) {
        if (!segment.Held) {
            ReleaseLocked(segment);
            continue;
        }
        if (segment.Fence != 0)
            xcb_discard_reply(FConnection, segment.Fence);
        if (segment.Id != 0)
            xcb_shm_detach(FConnection, segment.Id);
        segment.Fence = 0;
        segment.Id = 0;
    }
    std::erase_if(FSegments,
                  [](const TSegment& segment) { return segment.Block.Bytes == nullptr; });
    FConnection = nullptr;
    FRefused = true;
}

bool TX11PictureMemory::SharesMemory() const {
    const std::lock_guard<std::mutex> guard(FLock);
    return !FRefused;
}

bool TX11PictureMemory::LastPassedAsDescriptor() const {
    const std::lock_guard<std::mutex> guard(FLock);
    return FLastByDescriptor;
}

std::size_t TX11PictureMemory::SharedBytes() const {
    const std::lock_guard<std::mutex> guard(FLock);
    std::size_t bytes = 0;
    for (const TSegment& segment : FSegments)
        if (segment.Id != 0)
            bytes += segment.Block.Capacity;
    return bytes;
}

bool TX11PictureMemory::Serves(const TSegment& segment, std::size_t bytes) {
    return !segment.Held && segment.Block.Capacity >= bytes &&
           (segment.Block.Capacity <= kSmallBlockBytes ||
            segment.Block.Capacity / kLargestWaste <= bytes);
}

TX11PictureMemory::TSegment* TX11PictureMemory::FindLocked(const uchar* bits) {
    for (TSegment& segment : FSegments)
        if (bits >= segment.Block.Bytes && bits < segment.Block.Bytes + segment.Block.Capacity)
            return &segment;
    return nullptr;
}

const TX11PictureMemory::TSegment* TX11PictureMemory::FindLocked(const uchar* bits) const {
    return const_cast<TX11PictureMemory*>(this)->FindLocked(bits);
}

// Plain memory where the server shares none, or once it refused.
TX11PictureMemory::TSegment TX11PictureMemory::MakeSegment(std::size_t capacity) {
    TSegment segment;
    segment.Block.Capacity = capacity;
    if (!FRefused && FConnection != nullptr) {
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(FConnection, &xcb_shm_id);
        const bool byDescriptor = FPath == TPath::Best && ServerTakesDescriptors();
        const std::uint32_t id = xcb_generate_id(FConnection);
        uchar* data = nullptr;
        if (extension != nullptr && extension->present != 0)
            data = byDescriptor ? AttachByDescriptor(id, capacity) : AttachById(id, capacity);
        if (data != nullptr) {
            segment.Block.Bytes = data;
            segment.Kind = byDescriptor ? TKind::File : TKind::SystemV;
            segment.Id = id;
            FLastByDescriptor = byDescriptor;
            return segment;
        }
        FRefused = true;
    }
    segment.Block.Bytes = static_cast<uchar*>(std::malloc(capacity));
    if (segment.Block.Bytes == nullptr)
        segment.Block.Capacity = 0;
    return segment;
}

bool TX11PictureMemory::ServerTakesDescriptors() {
    if (!FServerTakesDescriptors) {
        const ReplyPtr<xcb_shm_query_version_reply_t> version(
            xcb_shm_query_version_reply(FConnection, xcb_shm_query_version(FConnection), nullptr),
            &std::free);
        FServerTakesDescriptors = version && (version->major_version > kDescriptorMajorVersion ||
                                              (version->major_version == kDescriptorMajorVersion &&
                                               version->minor_version >= kDescriptorMinorVersion));
    }
    return *FServerTakesDescriptors;
}

// The server maps the memory file itself, so it reads what this process wrote even from another
// IPC namespace; xcb closes this process's descriptor once the request is sent.
uchar* TX11PictureMemory::AttachByDescriptor(std::uint32_t segment, std::size_t bytes) {
    const int file = memfd_create("lumatip-pictures", MFD_CLOEXEC);
    if (file < 0)
        return nullptr;
    void* data = ftruncate(file, static_cast<off_t>(bytes)) == 0
                     ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                     : MAP_FAILED;
    if (data == MAP_FAILED) {
        close(file);
        return nullptr;
    }
    xcb_generic_error_t* error =
        xcb_request_check(FConnection, xcb_shm_attach_fd_checked(FConnection, segment, file, 1));
    if (error != nullptr) {
        std::free(error);
        munmap(data, bytes);
        return nullptr;
    }
    return static_cast<uchar*>(data);
}

// Marked for removal before the server hears of it (Linux lets the server attach it still), so no
// failure or kill from here on can leave the segment behind. A server that may not read this
// process's memory, or one on another machine, refuses it.
uchar* TX11PictureMemory::AttachById(std::uint32_t segment, std::size_t bytes) {
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | kSegmentMode);
    if (id < 0)
        return nullptr;
    void* data = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);
    if (data == reinterpret_cast<void*>(-1))
        return nullptr;
    xcb_generic_error_t* error =
        xcb_request_check(FConnection, xcb_shm_attach_checked(FConnection, segment,
                                                              static_cast<std::uint32_t>(id), 1));
    if (error != nullptr) {
        std::free(error);
        shmdt(data);
        return nullptr;
    }
    return static_cast<uchar*>(data);
}

// The server handles requests in order: once the reply to the newest fence is in, it has read
// every block put before it, so one wait serves them all. Usually that reply came long ago: a tick
// lasts far longer than the server takes to read a block.
void TX11PictureMemory::AwaitFenceLocked(TSegment& segment) {
    if (segment.Fence == 0)
        return;
    unsigned int newest = segment.Fence;
    for (const TSegment& other : FSegments)
        if (other.Fence != 0 && static_cast<int>(other.Fence - newest) > 0)
            newest = other.Fence;
    std::free(
        xcb_get_input_focus_reply(FConnection, xcb_get_input_focus_cookie_t{newest}, nullptr));
    for (TSegment& other : FSegments) {
        if (other.Fence != 0 && other.Fence != newest)
            xcb_discard_reply(FConnection, other.Fence);
        other.Fence = 0;
    }
}

// The server reads in the order of the requests, so puts sent earlier still complete; it keeps
// its own mapping of the memory until it handles the detach.
void TX11PictureMemory::ReleaseLocked(TSegment& segment) {
    if (segment.Block.Bytes == nullptr)
        return;
    if (FConnection != nullptr) {
        if (segment.Fence != 0)
            xcb_discard_reply(FConnection, segment.Fence);
        if (segment.Id != 0)
            xcb_shm_detach(FConnection, segment.Id);
    }
    switch (segment.Kind) {
    case TKind::File:
        munmap(segment.Block.Bytes, segment.Block.Capacity);
        break;
    case TKind::SystemV:
        shmdt(segment.Block.Bytes);
        break;
    case TKind::Heap:
        std::free(segment.Block.Bytes);
        break;
    }
    segment = TSegment();
}

// The smallest free blocks go first: they serve the fewest pictures. A large one that no picture
// needs goes once no picture has come for a while (ReleaseIdle).
void TX11PictureMemory::TrimFreeLocked() {
    for (;;) {
        int free = 0;
        TSegment* smallest = nullptr;
        for (TSegment& segment : FSegments) {
            if (segment.Held)
                continue;
            ++free;
            if (smallest == nullptr || segment.Block.Capacity < smallest->Block.Capacity)
                smallest = &segment;
        }
        if (free <= MaxFreeBlocks)
            return;
        ReleaseLocked(*smallest);
        std::erase_if(FSegments,
                      [](const TSegment& segment) { return segment.Block.Bytes == nullptr; });
    }
}

} // namespace classlib
