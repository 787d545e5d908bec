/*
 * Turns a Java pointer object into a native record of host memory for one native call, and undoes
 * it afterwards. initPointerUtils caches the field, class and method handles once at load.
 * initPointerData builds a record in two phases: buildPointerData makes every JNI call, recursing
 * through pointer arrays, and only then openCriticalAccesses pins buffer arrays, because JNI
 * allows no other call while a critical access is held. releasePointerData ends those accesses
 * first, then writes a pointer array's addresses back into its Java elements, releases nested
 * records and frees them. The handles defined here are declared extern in the header.
 */
#include "PointerUtils.h"

#include "JNIUtils.h"
#include "Logger.h"

#include <algorithm>
#include <iterator>
#include <new>

// Field IDs of org/zelk/NativePointerObject: null until initPointerUtils finds them, then read by
// every build and release.
jfieldID NativePointerObject_nativePointer = nullptr;
jfieldID NativePointerObject_buffer = nullptr;
jfieldID NativePointerObject_pointers = nullptr;
jfieldID NativePointerObject_byteOffset = nullptr;

// Filled together with its constructor ID by a single init call in initPointerUtils.
jclass Pointer_Class = nullptr;
jmethodID Pointer_Constructor = nullptr;

// Global references made by initGlobalClass through the bufferClasses table, so they stay valid
// after the loading call returns.
jclass ByteBuffer_Class = nullptr;
jclass CharBuffer_Class = nullptr;
jclass ShortBuffer_Class = nullptr;
jclass IntBuffer_Class = nullptr;
jclass LongBuffer_Class = nullptr;
jclass FloatBuffer_Class = nullptr;
jclass DoubleBuffer_Class = nullptr;

namespace
{
// One row of the table that maps a buffer class to the size of its elements.
struct BufferClass
{
    const char* name;
    // A reference to the extern global itself, so initGlobalClass fills the handle by writing
    // through it even though the table is const.
    jclass& cls;
    // Bytes per element, e.g. 8 for DoubleBuffer, which turns an element count into a byte size.
    std::size_t elementSize;
};

// The seven NIO buffer classes are distinct, so at most one row matches a buffer and the search
// order in bufferElementSize cannot change the result.
const BufferClass bufferClasses[] = {
    {"java/nio/ByteBuffer", ByteBuffer_Class, sizeof(jbyte)},
    {"java/nio/CharBuffer", CharBuffer_Class, sizeof(jchar)},
    {"java/nio/ShortBuffer", ShortBuffer_Class, sizeof(jshort)},
    {"java/nio/IntBuffer", IntBuffer_Class, sizeof(jint)},
    {"java/nio/LongBuffer", LongBuffer_Class, sizeof(jlong)},
    {"java/nio/FloatBuffer", FloatBuffer_Class, sizeof(jfloat)},
    {"java/nio/DoubleBuffer", DoubleBuffer_Class, sizeof(jdouble)},
};

// Promotes the class found by name to a global reference, which outlives the current native frame,
// and drops the local reference on both paths.
bool initGlobalClass(JNIEnv* env, const BufferClass& entry)
{
    jclass local = nullptr;
    // On failure nothing is created and the row's handle keeps its previous value.
    if (!init(env, local, entry.name))
    {
        return false;
    }
    // NewGlobalRef gives null when the virtual machine is out of memory; the local reference is
    // deleted before that test so it is freed either way.
    entry.cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (entry.cls == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to create reference to class %s\n", entry.name);
        return false;
    }
    return true;
}
}

// Called from JNI_OnLoad. The && chain stops at the first lookup that fails, leaving later handles
// null, and all_of stops at the first buffer class that fails; the result is JNI_VERSION_1_4 or
// -1.
jint initPointerUtils(JNIEnv* env)
{
    // Only the class used for the field lookups below; it is not promoted to a global reference.
    jclass nativePointerObject = nullptr;
    const bool found = init(env, nativePointerObject, "org/zelk/NativePointerObject")
        && init(env, nativePointerObject, NativePointerObject_nativePointer, "nativePointer", "J")
        && init(env, "org/zelk/Pointer", Pointer_Class, Pointer_Constructor)
        && init(env, nativePointerObject, NativePointerObject_buffer, "buffer", "Ljava/nio/Buffer;")
        && init(env, nativePointerObject, NativePointerObject_pointers, "pointers", "[Lorg/zelk/NativePointerObject;")
        && init(env, nativePointerObject, NativePointerObject_byteOffset, "byteOffset", "J")
        && std::all_of(std::begin(bufferClasses), std::end(bufferClasses),
            [env](const BufferClass& entry) { return initGlobalClass(env, entry); });
    return found ? JNI_VERSION_1_4 : -1;
}

namespace
{
// Round-trips an address through uintptr_t so that a Java long holds any pointer; where pointers
// are 32 bits wide the upper half of the long is dropped.
void* addressFromBits(jlong bits)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(bits));
}

// Inverse of addressFromBits; null gives 0, which writeBackAddresses takes as no address to make
// an object for.
jlong bitsOfAddress(const void* address)
{
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(address));
}

// Addresses are offset as integers: an offset may lead anywhere, and only native code reads there.
std::uintptr_t byteOffsetOf(const PointerData& data)
{
    // Example: start 4096 and address 4112 give 16; an address below the start wraps to a value
    // larger than any size.
    return reinterpret_cast<std::uintptr_t>(data.hostAddress) - reinterpret_cast<std::uintptr_t>(data.hostStart);
}

// Keeps hostAddress equal to hostStart plus byteOffset; with a null start the address is the bare
// offset until moveHostStart re-bases it.
void setHostMemory(PointerData& data, void* start, std::uintptr_t byteOffset, std::size_t size)
{
    data.hostStart = start;
    data.hostAddress = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(start) + byteOffset);
    data.hostSize = size;
}

// Re-bases a record when a critical access hands out or takes back the array's memory, keeping the
// offset measured from the old start.
void moveHostStart(PointerData& data, void* start)
{
    setHostMemory(data, start, byteOffsetOf(data), data.hostSize);
}

bool isBufferArray(const PointerData& data)
{
    return data.memoryKind == BufferArray || data.memoryKind == BufferArrayCopy;
}

// Valid only for PointerArray records, whose hostStart is the jlong array made in
// buildPointerArray.
jlong* addressArray(const PointerData& data)
{
    return static_cast<jlong*>(data.hostStart);
}

// hostSize was set to count * sizeof(jlong): 3 elements give 24 bytes, and 24 gives back 3.
std::size_t elementCount(const PointerData& data)
{
    return data.hostSize / sizeof(jlong);
}

// Frees a record and everything it holds without writing anything back; its critical accesses are
// already ended.
void freePointerData(JNIEnv* env, PointerData* data)
{
    // Recurses into the element records first, skipping null slots, then frees the two arrays that
    // index them.
    if (data->memoryKind == PointerArray)
    {
        std::for_each(data->elementData, data->elementData + elementCount(*data),
            [env](PointerData* element) {
                if (element != nullptr)
                {
                    freePointerData(env, element);
                }
            });
        delete[] data->elementData;
        delete[] addressArray(*data);
    }
    // Each record deletes only its own global references, so nested records never free the same
    // reference twice.
    if (data->arrayRef != nullptr)
    {
        env->DeleteGlobalRef(data->arrayRef);
    }
    if (data->javaPointer != nullptr)
    {
        env->DeleteGlobalRef(data->javaPointer);
    }
    delete data;
}

// A record while it is built: freed with all it holds unless the build hands it out.
class PointerDataUnderConstruction
{
public:
    // Takes ownership of a record that is null when the nothrow new failed; operator bool tests
    // for that.
    PointerDataUnderConstruction(JNIEnv* env, PointerData* data) : env_(env), data_(data) {}
    ~PointerDataUnderConstruction()
    {
        if (data_ != nullptr)
        {
            freePointerData(env_, data_);
        }
    }
    PointerDataUnderConstruction(const PointerDataUnderConstruction&) = delete;
    PointerDataUnderConstruction& operator=(const PointerDataUnderConstruction&) = delete;

    explicit operator bool() const { return data_ != nullptr; }
    PointerData* operator->() const { return data_; }
    PointerData& operator*() const { return *data_; }
    // Hands the record to the caller; the destructor then frees nothing.
    PointerData* release()
    {
        PointerData* data = data_;
        data_ = nullptr;
        return data;
    }

private:
    JNIEnv* env_;
    PointerData* data_;
};

// Falls back to 1 byte per element for a buffer of no listed class. Example: an IntBuffer gives 4,
// so a capacity of 10 becomes 40 bytes in buildBufferMemory.
std::size_t bufferElementSize(JNIEnv* env, jobject buffer)
{
    const auto type = std::find_if(std::begin(bufferClasses), std::end(bufferClasses),
        [env, buffer](const BufferClass& entry) { return env->IsInstanceOf(buffer, entry.cls) == JNI_TRUE; });
    return type != std::end(bufferClasses) ? type->elementSize : 1;
}

// Declared ahead because buildPointerArray and buildPointerData call each other for nested arrays.
PointerData* buildPointerData(JNIEnv* env, jobject pointerObject);

// Builds one element record per entry of the Java array, recursively, and leaves the address slots
// for openCriticalAccesses to fill.
bool buildPointerArray(JNIEnv* env, PointerData& data, jobjectArray pointers, std::uintptr_t byteOffset)
{
    Logger::log(LOG_DEBUGTRACE, "Obtaining pointers in host memory\n");
    const jsize count = env->GetArrayLength(pointers);
    const auto elementCount = static_cast<std::size_t>(count);
    // Value-initialized by (), so the slots of null elements stay 0 in the addresses and null in
    // the records.
    jlong* addresses = new (std::nothrow) jlong[elementCount]();
    PointerData** elements = new (std::nothrow) PointerData*[elementCount]();
    // Either allocation may have failed alone; delete[] on a null pointer does nothing, so both
    // are deleted.
    if (addresses == nullptr || elements == nullptr)
    {
        delete[] addresses;
        delete[] elements;
        ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory while obtaining native pointers");
        return false;
    }
    // Stored in the record before the loop, so a failure part way lets the caller's guard free the
    // elements built so far.
    data.memoryKind = PointerArray;
    data.elementData = elements;
    // Example: 3 elements and byteOffset 8 give a 24-byte record whose hostAddress is the second
    // entry.
    setHostMemory(data, addresses, byteOffset, elementCount * sizeof(jlong));

    // The element addresses are filled in when the critical accesses are opened, after every JNI call.
    for (jsize index = 0; index < count; ++index)
    {
        jobject element = env->GetObjectArrayElement(pointers, index);
        if (env->ExceptionCheck())
        {
            return false;
        }
        // A null element keeps its null record and its zero address.
        if (element == nullptr)
        {
            continue;
        }
        elements[index] = buildPointerData(env, element);
        // Each element's local reference is dropped at once, so a long array does not exhaust the
        // caller's local frame.
        env->DeleteLocalRef(element);
        // The failed element's exception stays pending; the partial record is freed when
        // buildPointerData's guard goes out of scope.
        if (elements[index] == nullptr)
        {
            return false;
        }
    }
    return true;
}

// Fills a record from a direct buffer's memory or from the array behind a heap buffer; any other
// buffer throws IllegalArgumentException.
bool buildBufferMemory(JNIEnv* env, PointerData& data, jobject buffer, std::uintptr_t byteOffset)
{
    // Buffer_isDirect, Buffer_hasArray and Buffer_array are method IDs from an included header; an
    // exception from any of these calls ends the build.
    const jboolean isDirect = env->CallBooleanMethod(buffer, Buffer_isDirect);
    if (env->ExceptionCheck())
    {
        return false;
    }
    if (isDirect)
    {
        Logger::log(LOG_DEBUGTRACE, "Obtaining host memory from direct java buffer\n");
        void* address = env->GetDirectBufferAddress(buffer);
        if (address == nullptr)
        {
            ThrowByName(env, "java/lang/IllegalArgumentException", "Failed to obtain direct buffer address");
            return false;
        }
        const jlong capacity = env->GetDirectBufferCapacity(buffer);
        // The capacity counts elements; a capacity of 0, or -1 when the extent is unknown to JNI,
        // gives size 0.
        const std::size_t size = capacity > 0 ? static_cast<std::size_t>(capacity) * bufferElementSize(env, buffer) : 0;
        data.memoryKind = DirectBuffer;
        setHostMemory(data, address, byteOffset, size);
        return true;
    }

    const jboolean hasArray = env->CallBooleanMethod(buffer, Buffer_hasArray);
    if (env->ExceptionCheck())
    {
        return false;
    }
    if (!hasArray)
    {
        Logger::log(LOG_ERROR, "Buffer is neither direct nor has an array\n");
        ThrowByName(env, "java/lang/IllegalArgumentException", "Buffer is neither direct nor has an array");
        return false;
    }
    Logger::log(LOG_DEBUGTRACE, "Obtaining host memory from array in java buffer\n");
    auto array = static_cast<jarray>(env->CallObjectMethod(buffer, Buffer_array));
    if (env->ExceptionCheck())
    {
        return false;
    }
    // A global reference keeps the array alive past this frame until openCriticalAccesses pins it.
    data.arrayRef = static_cast<jarray>(env->NewGlobalRef(array));
    env->DeleteLocalRef(array);
    // The virtual machine may give null with its own error pending: no other call before this test.
    if (data.arrayRef == nullptr)
    {
        ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory while creating reference to buffer array");
        return false;
    }
    // Example: a FloatBuffer over a 5-element array gives 20 bytes.
    const std::size_t size =
        static_cast<std::size_t>(env->GetArrayLength(data.arrayRef)) * bufferElementSize(env, buffer);
    // The critical access is opened when the whole record is built (see openCriticalAccesses).
    data.memoryKind = BufferArray;
    // The start stays null until the critical access supplies the elements; meanwhile the address
    // carries only the offset.
    setHostMemory(data, nullptr, byteOffset, size);
    return true;
}

// Every JNI call of a build: references, fields, buffer methods; no critical access yet.
PointerData* buildPointerData(JNIEnv* env, jobject pointerObject)
{
    Logger::log(LOG_DEBUGTRACE, "Initializing pointer data for Java Pointer object %p\n", static_cast<void*>(pointerObject));
    // The guard frees the record with all it holds on every early return; only release() hands it
    // out.
    PointerDataUnderConstruction data(env, new (std::nothrow) PointerData());
    if (!data)
    {
        ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory while initializing pointer data");
        return nullptr;
    }
    // A null Java pointer yields an empty record: no memory, size 0, null address.
    if (pointerObject == nullptr)
    {
        return data.release();
    }
    data->javaPointer = env->NewGlobalRef(pointerObject);
    if (data->javaPointer == nullptr)
    {
        ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory while creating reference to pointer object");
        return nullptr;
    }

    // The offset applies to whichever memory is chosen below; a negative Java value becomes a huge
    // unsigned one.
    const auto byteOffset = static_cast<std::uintptr_t>(env->GetLongField(pointerObject, NativePointerObject_byteOffset));
    void* nativeAddress = addressFromBits(env->GetLongField(pointerObject, NativePointerObject_nativePointer));
    // A set nativePointer wins over pointers and buffer, and its extent is unknown.
    if (nativeAddress != nullptr)
    {
        Logger::log(LOG_DEBUGTRACE, "Obtaining native pointer %p\n", nativeAddress);
        setHostMemory(*data, nativeAddress, byteOffset, PointerData::unknownSize);
        return data.release();
    }
    // Base for the remaining cases: no start and size 0 until a pointer array or a buffer replaces
    // them.
    setHostMemory(*data, nullptr, byteOffset, 0);

    // pointers is tested before buffer, so an object with both set becomes a pointer array.
    auto pointers = static_cast<jobjectArray>(env->GetObjectField(pointerObject, NativePointerObject_pointers));
    if (pointers != nullptr)
    {
        const bool built = buildPointerArray(env, *data, pointers, byteOffset);
        env->DeleteLocalRef(pointers);
        return built ? data.release() : nullptr;
    }

    // With neither pointers nor buffer set, the empty record from above is handed out.
    jobject buffer = env->GetObjectField(pointerObject, NativePointerObject_buffer);
    if (buffer == nullptr)
    {
        return data.release();
    }
    const bool built = buildBufferMemory(env, *data, buffer, byteOffset);
    env->DeleteLocalRef(buffer);
    return built ? data.release() : nullptr;
}

// JNI allows no other call while a critical access is held, so a record takes the critical accesses
// of all its buffer arrays only once everything else is done, and ends them all before anything else
// is done at release.
bool openCriticalAccesses(JNIEnv* env, PointerData& data)
{
    if (isBufferArray(data))
    {
        jboolean isCopy = JNI_FALSE;
        // The virtual machine may hand out a copy rather than the array itself; isCopy reports
        // which.
        void* elements = env->GetPrimitiveArrayCritical(data.arrayRef, &isCopy);
        if (elements == nullptr)
        {
            return false;
        }
        // Remembers whether the array was copied, which later picks the release mode in
        // closeCriticalAccesses.
        data.memoryKind = isCopy ? BufferArrayCopy : BufferArray;
        moveHostStart(data, elements);
        return true;
    }
    if (data.memoryKind == PointerArray)
    {
        // Stops at the first element whose access fails, leaving later address slots 0;
        // initPointerData then closes what was opened.
        for (std::size_t index = 0; index < elementCount(data); ++index)
        {
            PointerData* element = data.elementData[index];
            if (element == nullptr)
            {
                continue;
            }
            if (!openCriticalAccesses(env, *element))
            {
                return false;
            }
            // An element's own byteOffset is not added.
            addressArray(data)[index] = bitsOfAddress(element->hostStart);
        }
    }
    return true;
}

// The memory of a buffer's array (critical access) and of a nested pointer array (its address
// array) ends with the release; a native address and a direct buffer's memory outlive it.
bool endsWithRelease(const PointerData& data)
{
    // A direct buffer or a raw native address gives false: that memory stays valid after the
    // release.
    return isBufferArray(data) || data.memoryKind == PointerArray;
}

// `mode` ends the record's own copied array; `otherMode` a shared array and everything in the
// elements. Native writes into a shared array are in Java already, so that the mode cannot matter;
// it is 0 all the same, as a virtual machine may copy without saying so (HotSpot does under
// -Xcheck:jni) and would drop the writes with JNI_ABORT.
void closeCriticalAccesses(JNIEnv* env, PointerData& data, jint mode, jint otherMode)
{
    if (isBufferArray(data))
    {
        // A null start means never opened or already closed, so a second close does nothing.
        if (data.hostStart != nullptr)
        {
            // Example: a copied array released with JNI_ABORT drops native writes, while a shared
            // array always gets otherMode.
            env->ReleasePrimitiveArrayCritical(data.arrayRef, data.hostStart,
                data.memoryKind == BufferArrayCopy ? mode : otherMode);
            // Forgetting the start marks the record as closed for any later call.
            moveHostStart(data, nullptr);
        }
        return;
    }
    if (data.memoryKind == PointerArray)
    {
        for (std::size_t index = 0; index < elementCount(data); ++index)
        {
            PointerData* element = data.elementData[index];
            if (element == nullptr)
            {
                continue;
            }
            // Judged before the first close forgets the start of a buffer's array: a second release
            // (after a failed write-back) finds it forgotten and keeps that verdict, whichever it was.
            const bool startForgotten = isBufferArray(*element) && element->hostStart == nullptr;
            if (!startForgotten)
            {
                // Example: native code left entry i at the start of element i's array, so the
                // entry points into memory the release ends and is skipped; any other value, say a
                // new address, is written back.
                element->entryDiesWithRelease =
                    endsWithRelease(*element) && addressArray(data)[index] == bitsOfAddress(element->hostStart);
            }
            // Elements get otherMode for both arguments, so even a copied nested array ends in
            // that mode.
            closeCriticalAccesses(env, *element, otherMode, otherMode);
        }
    }
}

// Walks the pointers array that the object holds now, but never past the addresses that were built.
bool writeBackAddresses(JNIEnv* env, const PointerData& data)
{
    auto pointers = static_cast<jobjectArray>(env->GetObjectField(data.javaPointer, NativePointerObject_pointers));
    if (pointers == nullptr)
    {
        return true;
    }
    // Example: a Java array that now has 5 entries over a record built with 3 visits only 3.
    const jsize count = static_cast<jsize>(
        std::min(static_cast<std::size_t>(env->GetArrayLength(pointers)), elementCount(data)));
    // The loop stops at the first failure, so later entries keep their old Java values.
    bool written = true;
    for (jsize index = 0; written && index < count; ++index)
    {
        const PointerData* record = data.elementData[index];
        // Entries marked at close leave their Java element's fields untouched.
        if (record != nullptr && record->entryDiesWithRelease)
        {
            continue;
        }
        const jlong address = addressArray(data)[index];
        jobject element = env->GetObjectArrayElement(pointers, index);
        if (env->ExceptionCheck())
        {
            written = false;
        }
        else if (element != nullptr)
        {
            // An existing element gets the address, with its byteOffset reset to 0.
            setNativePointer(env, element, address);
            env->DeleteLocalRef(element);
        }
        else if (address != 0)
        {
            // A null Java element with a nonzero address gets a new object of the array's
            // component type.
            written = createPointerObject(env, pointers, index, addressFromBits(address));
        }
    }
    env->DeleteLocalRef(pointers);
    return written;
}

const char* releaseMessage(const PointerData& data)
{
    switch (data.memoryKind)
    {
    case PointerArray:
        return "Releasing host memory of pointers\n";
    case BufferArray:
        return "Releasing host memory from array in java buffer\n";
    case BufferArrayCopy:
        return "Releasing host memory from copied array in java buffer\n";
    default:
        return "Releasing pointer data for direct or native data\n";
    }
}
}

// Both phases or neither: a failed open ends the accesses opened so far with JNI_ABORT, so no
// native write is copied back, and the record is freed.
PointerData* initPointerData(JNIEnv* env, jobject pointerObject)
{
    PointerData* data = buildPointerData(env, pointerObject);
    if (data != nullptr && !openCriticalAccesses(env, *data))
    {
        closeCriticalAccesses(env, *data, JNI_ABORT, JNI_ABORT);
        freePointerData(env, data);
        return nullptr;
    }
    return data;
}

bool releasePointerData(JNIEnv* env, PointerData*& pointerData, int mode)
{
    // Critical accesses end before writeBackAddresses makes its JNI calls; the elements always end
    // with mode 0.
    closeCriticalAccesses(env, *pointerData, mode, 0);
    Logger::log(LOG_DEBUGTRACE, "%s", releaseMessage(*pointerData));
    if (pointerData->memoryKind == PointerArray)
    {
        // On failure the record stays, its accesses already ended, so a second release only redoes
        // the write-back and the frees.
        if (!writeBackAddresses(env, *pointerData))
        {
            return false;
        }
        for (std::size_t index = 0; index < elementCount(*pointerData); ++index)
        {
            PointerData*& element = pointerData->elementData[index];
            // Each element's own close finds its accesses already ended and keeps the verdicts
            // made above, so it has nothing left to end.
            if (element != nullptr && !releasePointerData(env, element, 0))
            {
                return false;
            }
        }
    }
    // Reached only after every element was released; elements set to null by their release are
    // skipped by freePointerData.
    freePointerData(env, pointerData);
    pointerData = nullptr;
    return true;
}

// Example: 40 bytes with offset 8 give 32, while offset 40 or 48 gives 0.
std::size_t bytesAtHostAddress(const PointerData& pointerData)
{
    if (pointerData.hostSize == PointerData::unknownSize)
    {
        return PointerData::unknownSize;
    }
    if (pointerData.hostStart == nullptr)
    {
        return 0;
    }
    // A negative offset wraps to a value past any size.
    const std::uintptr_t offset = byteOffsetOf(pointerData);
    return offset <= pointerData.hostSize ? pointerData.hostSize - offset : 0;
}

// Makes an element of the array's runtime component type through Class.newInstance, which needs an
// accessible no-argument constructor, and stores it at index.
bool createPointerObject(JNIEnv* env, jobjectArray pointers, int index, void* address)
{
    Logger::log(LOG_DEBUGTRACE, "Creating result pointer object at index %d for native pointer %p\n", index, address);
    auto arrayClass = static_cast<jclass>(env->CallObjectMethod(pointers, Object_getClass));
    if (env->ExceptionCheck())
    {
        return false;
    }
    auto componentType = static_cast<jclass>(env->CallObjectMethod(arrayClass, Class_getComponentType));
    env->DeleteLocalRef(arrayClass);
    if (env->ExceptionCheck() || componentType == nullptr)
    {
        return false;
    }
    jobject object = env->CallObjectMethod(componentType, Class_newInstance);
    env->DeleteLocalRef(componentType);
    if (env->ExceptionCheck())
    {
        return false;
    }
    // A failed store, such as an ArrayStoreException, drops the local reference and gives false.
    env->SetObjectArrayElement(pointers, index, object);
    if (env->ExceptionCheck())
    {
        env->DeleteLocalRef(object);
        return false;
    }
    // The pointer is set only after the store succeeded.
    setNativePointer(env, object, bitsOfAddress(address));
    env->DeleteLocalRef(object);
    return true;
}

// The offset is reset because the address written already includes it; a null object is ignored.
void setNativePointer(JNIEnv* env, jobject object, jlong value)
{
    if (object == nullptr)
    {
        return;
    }
    env->SetLongField(object, NativePointerObject_nativePointer, value);
    env->SetLongField(object, NativePointerObject_byteOffset, 0);
}
