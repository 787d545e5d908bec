package org.zelk;

/** An OpenCL cl_context handle, owned by the Java side. */
public final class cl_context extends NativePointerObject
{
    public cl_context()
    {
    }
}
