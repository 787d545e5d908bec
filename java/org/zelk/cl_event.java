package org.zelk;

/** An OpenCL cl_event handle, owned by the Java side. */
public final class cl_event extends NativePointerObject
{
    public cl_event()
    {
    }
}
