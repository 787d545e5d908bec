package org.zelk;

import java.nio.Buffer;

/**
 * A Java object that stands for native memory or an OpenCL handle. Native code reads and writes
 * the fields directly; Java code sees the handle through {@link #getNativePointer()}.
 */
public class NativePointerObject
{
    /** The native handle or address, 0 for none. */
    protected long nativePointer;

    /** The Java buffer behind a host pointer, if any. */
    protected Buffer buffer;

    /** Further pointer objects behind a pointer to pointers, if any. */
    protected NativePointerObject[] pointers;

    /** An offset in bytes added to the memory this object stands for. */
    protected long byteOffset;

    protected NativePointerObject()
    {
    }

    public long getNativePointer()
    {
        return nativePointer;
    }
}
