package org.zelk;

/** A cl_event that can only be made around a handle: it lacks the no-argument constructor. */
public final class cl_event extends NativePointerObject
{
    public cl_event(long handle)
    {
        nativePointer = handle;
    }
}
